#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Export.h"
#include "ormalind/HistoryEvent.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// Which events a list of all events shows; a blank field or no action takes every event.
// Times are UTC as changedAt stores them: from inclusive, until exclusive.
struct HistoryFilter {
    QString barCode;  // as shown (its leading blanks may be missing), or a text it had
    QString stockCode;
    QString user;
    std::optional<HistoryAction> action;
    QString from;
    QString until;
};

// The append-only history of every barcode (table BarCodeHistory). Every write path of the
// library records its event here, inside the transaction of its change, so that an event
// exists exactly when its change was committed. The database refuses to change or remove an
// event; each event carries the SHA-256 of its content and of the barcode's event before it.
class BarCodeHistory {
public:
    BarCodeHistory(db::Connection& connection, const HistoryActor& actor);

    // Appends one event of `barCode` within the transaction the caller holds (on PostgreSQL
    // held back to go out with the commit; the time is the server's).
    void Record(HistoryAction action, const QString& barCode, const QString& stockCode,
                const QString& changes = {}, const QString& formerBarCode = {});

    // The barcode's events, newest first, following the barcode back through the texts an edit
    // gave it.
    static std::vector<HistoryEvent> EventsOf(db::Connection& connection, const QString& barCode);

    // The newest events that pass the filter, at most `limit` of them, newest first.
    static std::vector<HistoryEvent> Find(db::Connection& connection, const HistoryFilter& filter,
                                          int limit);

private:
    db::Connection& connection_;
    const HistoryActor& actor_;
};

// The first event whose chain is broken, with what is wrong with it.
struct BrokenHistory {
    HistoryEvent event;
    QString reason;
};

struct HistoryCheck {
    qint64 events = 0;
    std::optional<BrokenHistory> broken;
};

// Walks every barcode's events in order and checks each hash against its content and the event
// before, reading `pageSize` events a statement. `checked` (optional) is told the events read so
// far, now and then.
TESSARIN_EXPORT HistoryCheck VerifyHistory(db::Connection& connection,
                                           const std::function<void(qint64)>& checked = {},
                                           int pageSize = 10000);

// The columns of a history row in the order HistoryEventFromRow reads them.
extern const QString kHistoryColumns;

}  // namespace tessarin::ormalind
