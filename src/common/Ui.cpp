/*
 * Reports work to the Ui, ending it only if Set ran.
 */
#include "common/Ui.h"

namespace tessarin {

UiWork::~UiWork() {
    if (shown_) ui_.EndWork();
}

void UiWork::Set(qint64 done) {
    shown_ = true;
    ui_.ShowWork(text_, done);
}

}  // namespace tessarin
