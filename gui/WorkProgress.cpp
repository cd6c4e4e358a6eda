#include "WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include "common/Ui.h"

namespace tessarin::gui {

WorkProgress::WorkProgress(const QString& label, int steps, int threshold, bool cancellable) {
    if (steps < threshold || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    dialog_ =
        std::make_unique<QProgressDialog>(label, cancellable ? QStringLiteral("取消") : QString(),
                                          0, steps, QApplication::activeWindow());
    dialog_->setObjectName(QStringLiteral("WorkProgress"));
    dialog_->setWindowTitle(kBoxTitle);
    dialog_->setWindowModality(Qt::WindowModal);
    // Work that may be stopped shows its 取消 at once.
    dialog_->setMinimumDuration(cancellable ? 0 : 400);
    dialog_->setAutoClose(true);
    dialog_->setValue(0);
}

WorkProgress::~WorkProgress() = default;

void WorkProgress::Set(int done) {
    if (dialog_) dialog_->setValue(std::min(done, dialog_->maximum()));
}

void WorkProgress::SetLabel(const QString& label) {
    if (dialog_) dialog_->setLabelText(label);
}

bool WorkProgress::Cancelled() const {
    return dialog_ && dialog_->wasCanceled();
}

}  // namespace tessarin::gui
