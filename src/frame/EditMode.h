#pragma once

namespace tessarin {

// The mode an editing window is opened in; the numbers are the callers' (1 new, 2 modify,
// 3 view).
enum class EditMode {
    New = 1,
    Modify = 2,
    View = 3,
};

}  // namespace tessarin
