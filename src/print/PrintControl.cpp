#include "print/PrintControl.h"

#include "core/Assert.h"

namespace tessarin {

namespace {
PrintControlFactory& Factory() {
    static PrintControlFactory factory;
    return factory;
}
}  // namespace

int PrintControl::PrintLabels(const labels::LabelTemplate&, const labels::LabelJobSettings&,
                              const labels::LabelSource&, const std::function<void(int)>&,
                              const std::function<bool()>&) {
    RaiseError(QStringLiteral("没有可以打印标签的打印控件"));
}

void SetPrintControlFactory(PrintControlFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<PrintControl> NewPrintControl() {
    if (!Factory()) return nullptr;
    return Factory()();
}

}  // namespace tessarin
