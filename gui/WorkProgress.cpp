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
    started_.start();
    drawn_.start();
}

WorkProgress::~WorkProgress() = default;

void WorkProgress::Set(int done) {
    if (!dialog_) return;
    // Work of an unknown length keeps its value: Qt would never show it by itself.
    if (dialog_->maximum() > 0) dialog_->setValue(std::min(done, dialog_->maximum()));
    ShowWhenDue();
}

void WorkProgress::SetLabel(const QString& label) {
    if (!dialog_) return;
    dialog_->setLabelText(label);
    ShowWhenDue();
}

void WorkProgress::ShowWhenDue() {
    // Qt's own timer for showing needs the event loop, which work that tells its progress
    // from inside a read does not run.
    if (!dialog_->isVisible()) {
        if (started_.elapsed() < dialog_->minimumDuration()) return;
        dialog_->show();
    } else if (drawn_.elapsed() < 50) {
        return;
    }
    drawn_.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WorkProgress::Cancelled() const {
    return dialog_ && dialog_->wasCanceled();
}

}  // namespace tessarin::gui
