// The helpers that work on control models: toolbar pictures and the grid's scroll bars.
#include "common/Helpers.h"
#include "common/host/ImageLibrary.h"
#include "controls/Grid.h"
#include "controls/ImageList.h"

namespace tessarin {

void AddToolbarImage(ImageLibrary& pictures, controls::ImageList& imageList, std::int16_t& index,
                     QString& key, std::int16_t& pictureId) {
    const QString picture = pictures.GetPicture(pictureId);
    imageList.ListImages.Add(index, key, picture);
}

bool HasHorizontalScrollBar(const controls::Grid& grid) {
    const auto range = grid.HorizontalScrollRange();
    return ShowsScrollBar(range.Min, range.Max);
}

bool HasVerticalScrollBar(const controls::Grid& grid) {
    const auto range = grid.VerticalScrollRange();
    return ShowsScrollBar(range.Min, range.Max);
}

}  // namespace tessarin
