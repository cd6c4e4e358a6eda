#pragma once

#include <QString>
#include <map>

#include "common/host/ImageLibrary.h"
#include "core/Export.h"

namespace tessarin::host {

// The stand-in host's picture service: each toolbar picture id names one of its SVG glyphs;
// an unknown id raises ComponentError. The glyphs are written once per process into a
// temporary folder and named by their file path.
class StandInImageLibrary : public ImageLibrary {
public:
    QString GetPicture(int pictureId) override;

    // The picture ids the service knows and the glyph each shows.
    static const std::map<int, QString>& PictureNames();
};

// Makes the stand-in picture service, for a component's SetImageLibraryFactory.
TESSARIN_EXPORT ImageLibraryFactory StandInImageLibraryFactory();

}  // namespace tessarin::host
