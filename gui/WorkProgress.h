#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;

namespace tessarin::gui {

// A progress dialog for long work: shown only when the work has at least `threshold` steps,
// and only once it has lasted a moment. Work that tells its progress without returning to the
// event loop still shows it: the dialog appears when its moment is over and is drawn as the
// work tells it (user input waits). Unless it is made cancellable the work cannot be cancelled
// half-way, so nothing is left half-written.
class WorkProgress {
public:
    // steps 0: work of an unknown length, shown as busy. cancellable: with a button "取消"
    // for work that keeps what it did when stopped.
    WorkProgress(const QString& label, int steps, int threshold, bool cancellable = false);
    ~WorkProgress();
    void Set(int done);
    void SetLabel(const QString& label);
    bool Cancelled() const;

private:
    void ShowWhenDue();

    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer started_;
    QElapsedTimer drawn_;  // since the dialog was last drawn
};

}  // namespace tessarin::gui
