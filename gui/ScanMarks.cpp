#include "ScanMarks.h"

#include <QKeyEvent>

namespace tessarin::gui {

ScanMarks::ScanMarks(QString prefix, QString suffix)
    : prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}

ScanMarks::Step ScanMarks::Next(const QKeyEvent& key, bool withinGap) {
    // The Shift of a mark's character is no part of it.
    switch (key.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
            return Step::Pass;
        default:
            break;
    }
    const bool ends =
        key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Tab;
    if (afterSuffix_) {
        afterSuffix_ = false;
        if (ends) return Step::Pass;
    }
    const bool suffixSide = inScan_ || prefix_.isEmpty();
    const QString& mark = suffixSide ? suffix_ : prefix_;
    const QString text = key.text();
    const bool fits = !mark.isEmpty() && text.size() == 1 && text.at(0) == mark.at(matched_);
    // A suffix without a prefix must come within the scan's key gap.
    if (fits && (matched_ > 0 || inScan_ || !suffixSide || withinGap)) {
        if (++matched_ < mark.size()) return Step::Wait;
        matched_ = 0;
        inScan_ = !suffixSide;
        afterSuffix_ = suffixSide;
        return Step::Drop;
    }
    if (matched_ > 0) {
        matched_ = 0;
        return Step::Release;
    }
    // An Enter ends a scan, its suffix sent or not.
    if (ends) inScan_ = false;
    return Step::Pass;
}

}  // namespace tessarin::gui
