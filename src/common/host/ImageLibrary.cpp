/*
 * Creates the picture service lazily from a stored factory and keeps it for later calls.
 */
#include "common/host/ImageLibrary.h"

#include "common/ImageLibraryInstance.h"
#include "core/ComponentError.h"

namespace tessarin {

namespace {
ImageLibraryFactory& Factory() {
    static ImageLibraryFactory factory;
    return factory;
}
std::unique_ptr<ImageLibrary>& Instance() {
    static std::unique_ptr<ImageLibrary> instance;
    return instance;
}
}  // namespace

void SetImageLibraryFactory(ImageLibraryFactory factory) {
    Factory() = std::move(factory);
    // Dropping the old service makes the next call use the new factory; references obtained
    // earlier from TheImageLibrary become invalid here.
    Instance().reset();
}

ImageLibrary& TheImageLibrary() {
    if (!Instance()) {
        if (!Factory()) throw ComponentError("Error", QStringLiteral("没有可用的图片服务"));
        Instance() = Factory()();
    }
    return *Instance();
}

}  // namespace tessarin
