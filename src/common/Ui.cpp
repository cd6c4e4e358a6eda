/*
 * Holds the pointer to the current Ui, which it does not own, and the scope helpers that use it.
 */
#include "common/Ui.h"

#include "core/ComponentError.h"

namespace tessarin {

UiWork::~UiWork() {
    // EndWork is sent only if Set reached a Ui before, so unreported work ends silently.
    if (shown_ && Ui::HasCurrent()) Ui::Current().EndWork();
}

void UiWork::Set(qint64 done) {
    if (!Ui::HasCurrent()) return;
    shown_ = true;
    Ui::Current().ShowWork(text_, done);
}

namespace {
Ui* current = nullptr;
}

Ui& Ui::Current() {
    if (!current) throw ComponentError("Assert", QStringLiteral("没有可用的用户界面"));
    return *current;
}

bool Ui::HasCurrent() {
    return current != nullptr;
}

void Ui::Install(Ui* ui) {
    current = ui;
}

ScopedUi::ScopedUi(Ui& ui) : previous_(current) {
    current = &ui;
}

ScopedUi::~ScopedUi() {
    current = previous_;
}

}  // namespace tessarin
