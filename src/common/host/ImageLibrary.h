#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/Export.h"

namespace tessarin {

// The host's picture service for toolbar buttons. A picture is named by a resource path
// (for example ":/tessarin/icons/print.svg") that the front end draws.
class TESSARIN_EXPORT ImageLibrary {
public:
    virtual ~ImageLibrary() = default;
    // Raises the component's error for an id it does not have.
    virtual QString GetPicture(int pictureId) = 0;
};

// The host tells the component how to create its picture service.
using ImageLibraryFactory = std::function<std::unique_ptr<ImageLibrary>()>;

}  // namespace tessarin
