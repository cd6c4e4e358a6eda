#pragma once

#include <QString>

class QKeyEvent;

namespace tessarin::gui {

// A scanner's prefix and suffix: characters it may be set up to send before and after every
// barcode. Fed the keys as they come, it tells which keys go on, which wait while they may
// still begin a mark, and which complete one, so that the marks never reach a cell. The keys
// between a prefix and its suffix, and the Enter after the suffix, are a scan's however far
// apart they come. Without a prefix a suffix counts only within a scan's key gap.
class ScanMarks {
public:
    ScanMarks(QString prefix, QString suffix);

    enum class Step {
        Pass,     // an ordinary key
        Wait,     // may be part of a mark: held back until the mark completes or breaks
        Drop,     // completes a mark: it and the keys held back are dropped
        Release,  // breaks the mark begun: the keys held back go on, then this key is fed again
    };
    Step Next(const QKeyEvent& key, bool withinGap);
    // No key came to complete the mark begun: its keys went on as typed.
    void GiveUp() { matched_ = 0; }
    // The key being fed belongs to a scan told by its marks.
    bool InScan() const { return inScan_ || afterSuffix_ || matched_ > 0; }
    bool Waiting() const { return matched_ > 0; }

private:
    QString prefix_, suffix_;
    int matched_ = 0;  // characters of the mark begun
    bool inScan_ = false;
    bool afterSuffix_ = false;
};

}  // namespace tessarin::gui
