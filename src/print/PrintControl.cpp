/*
 * Keeps the host's print control factory in a function-local static, built on first use, and calls
 * it per new control.
 */
#include "print/PrintControl.h"

namespace tessarin {

namespace {
PrintControlFactory& Factory() {
    static PrintControlFactory factory;
    return factory;
}
}  // namespace

void SetPrintControlFactory(PrintControlFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<PrintControl> NewPrintControl() {
    if (!Factory()) return nullptr;
    return Factory()();
}

}  // namespace tessarin
