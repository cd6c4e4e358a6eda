/*
 * A print control that does not override label printing inherits this refusal, which raises an
 * error and prints nothing.
 */
#include "print/PrintControl.h"

#include "core/Assert.h"

namespace tessarin {

int PrintControl::PrintLabels(const labels::LabelTemplate&, const labels::LabelJobSettings&,
                              const labels::LabelSource&, const std::function<void(int)>&,
                              const std::function<bool()>&) {
    RaiseError(QStringLiteral("没有可以打印标签的打印控件"));
}

}  // namespace tessarin
