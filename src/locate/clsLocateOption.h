#pragma once

#include <QString>
#include <memory>

#include "locate/clsColumn.h"

namespace tessarin {

// Where a search goes.
enum class LocateOrientation : int {
    All = 0,   // the whole grid from the top down ("全部")
    Down = 1,  // down from the current row ("向下")
    Up = 2,    // up from the current row ("向上")
};

// The name under which a direction is offered to the user.
inline QString OrientationCaption(LocateOrientation orientation) {
    switch (orientation) {
        case LocateOrientation::Down:
            return QStringLiteral("向下");
        case LocateOrientation::Up:
            return QStringLiteral("向上");
        case LocateOrientation::All:
            break;
    }
    return QStringLiteral("全部");
}

// What to look for, in which column, in which direction.
struct clsLocateOption {
    LocateOrientation oriention = LocateOrientation::All;
    // The one column to search; nullptr searches every searchable column.
    std::shared_ptr<clsColumn> locColumn = std::make_shared<clsColumn>();
    QString locValue;
};

}  // namespace tessarin
