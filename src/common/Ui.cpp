#include "common/Ui.h"

#include "core/ComponentError.h"

namespace tessarin {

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
