/*
 * Creates the picture service on first request and keeps dialogs by type for reuse, destroying the
 * newest dialog first.
 */
#include "common/ComponentContext.h"

#include "common/Form.h"
#include "common/Helpers.h"
#include "core/ComponentError.h"

namespace tessarin {

ComponentContext::ComponentContext(Ui& ui) : ui_(&ui) {}

// The dialogs go first: they may still hold pictures or print controls of the context.
ComponentContext::~ComponentContext() {
    while (!dialogs_.empty()) dialogs_.pop_back();
}

void ComponentContext::SetImageLibraryFactory(ImageLibraryFactory factory) {
    imageLibraries_ = std::move(factory);
    // Dropping the old library makes the next TheImageLibrary call use the new factory; references
    // handed out earlier end here.
    imageLibrary_.reset();
}

ImageLibrary& ComponentContext::TheImageLibrary() {
    if (!imageLibrary_) {
        if (!imageLibraries_) throw ComponentError("Error", QStringLiteral("没有可用的图片服务"));
        imageLibrary_ = imageLibraries_();
    }
    return *imageLibrary_;
}

std::int32_t ComponentContext::ScrollBarThickness() const {
    return PixelsToTwips(scrollBarPixels_);
}

Form* ComponentContext::KeptDialog(std::type_index type) const {
    for (const auto& [kept, dialog] : dialogs_)
        if (kept == type) return dialog.get();
    return nullptr;
}

void ComponentContext::KeepDialog(std::type_index type, std::unique_ptr<Form> dialog) {
    // Does not check for duplicates, as TheDialog asks KeptDialog first. Growing the vector moves
    // only the pointers, so Form references stay valid.
    dialogs_.emplace_back(type, std::move(dialog));
}

}  // namespace tessarin
