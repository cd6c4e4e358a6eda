/*
 * Appends barcode events to a hash chain, reads them back and checks the chain. Each writer fills
 * one event from the call and the actor; on PostgreSQL a server function then links it, otherwise
 * the last hash is read here and the new one computed from it. The readers share one column list
 * and one row mapper. The check recomputes hashes with the same content and hash functions as the
 * writer, so a change to either function makes existing rows fail it.
 */
#include "ormalind/BarCodeHistory.h"

#include <QSet>
#include <functional>
#include <limits>

#include "db/Connection.h"
#include "ormalind/Rows.h"

namespace tessarin::ormalind {

const QString kHistoryColumns = QStringLiteral(
    "iEventId, cBarCode, cFormerBarCode, cInvCode, iAction, cChanges, cUser, dLoginDate,"
    " cWorkstation, cWindow, dChanged, cPrevHash, cHash");

namespace {

// iEventId is left to the database. The order must match the values bound in Record: nine event
// values, then time, previous hash and hash.
const QString kInsertColumns = QStringLiteral(
    "INSERT INTO BarCodeHistory (cBarCode, cFormerBarCode, cInvCode, iAction, cChanges, cUser,"
    " dLoginDate, cWorkstation, cWindow, dChanged, cPrevHash, cHash)");

const QString kLastHash = QStringLiteral(
    "SELECT cHash FROM BarCodeHistory WHERE cBarCode = ? ORDER BY iEventId DESC LIMIT 1");

// On PostgreSQL one statement appends the event (the account's function, which first takes the
// barcode's advisory lock so that two writers never chain to the same event); the time and the
// hash are the server's.
const QString kPgRecord =
    QStringLiteral("SELECT tessarin_record_history(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Joined during static initialization, so kInsertColumns has to stay defined above it.
const QString kSqliteInsert =
    kInsertColumns + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Reads the current row by position and leaves the cursor where it is; a column inserted into
// kHistoryColumns shifts every index after it.
HistoryEvent EventFromRow(db::Recordset& rs) {
    HistoryEvent e;
    e.id = rs.Value(0).toLongLong();
    e.barCode = TextOf(rs.Value(1));
    e.formerBarCode = TextOf(rs.Value(2));
    e.stockCode = TextOf(rs.Value(3));
    e.action = HistoryAction(rs.Value(4).toInt());
    e.changes = TextOf(rs.Value(5));
    e.user = TextOf(rs.Value(6));
    e.loginDate = TextOf(rs.Value(7));
    e.workstation = TextOf(rs.Value(8));
    e.window = TextOf(rs.Value(9));
    e.changedAt = TextOf(rs.Value(10));
    e.previousHash = TextOf(rs.Value(11));
    e.hash = TextOf(rs.Value(12));
    return e;
}

}  // namespace

#ifdef TESSARIN_HISTORY_SWITCH_FOR_BENCH
// Only in the program that weighs the event against its store (bench/bench_history_store.cpp),
// which builds this file again for itself; the library has no such switch.
namespace {
bool recordingForBench = true;
}
void SetHistoryRecordingForBench(bool on) {
    recordingForBench = on;
}
#endif

// Both are kept as references and must outlive this object; the actor is read anew at each Record.
BarCodeHistory::BarCodeHistory(db::Connection& connection, const HistoryActor& actor)
    : connection_(connection), actor_(actor) {}

void BarCodeHistory::Record(HistoryAction action, const QString& barCode, const QString& stockCode,
                            const QString& changes, const QString& formerBarCode) {
#ifdef TESSARIN_HISTORY_SWITCH_FOR_BENCH
    if (!recordingForBench) return;
#endif
    HistoryEvent e;
    e.barCode = barCode;
    e.formerBarCode = formerBarCode;
    e.stockCode = stockCode;
    e.action = action;
    e.changes = changes;
    e.user = actor_.user;
    e.loginDate = actor_.loginDate.isValid() ? actor_.loginDate.toString(Qt::ISODate) : QString();
    e.workstation = actor_.workstation;
    e.window = actor_.window;
    // Taken before the time and the hashes are set, while VerifyHistory takes it from a fully read
    // event, so the content must not depend on id, changedAt, previousHash or hash.
    const QString content = HistoryContent(e);
    // The nine parameters both statements begin with. PostgreSQL gets the content as the tenth;
    // the SQLite insert gets three more, twelve in all.
    const QVariantList values = {e.barCode,     e.formerBarCode, e.stockCode,
                                 int(e.action), e.changes,       e.user,
                                 e.loginDate,   e.workstation,   e.window};
    if (connection_.GetBackend() == db::Backend::PostgreSQL) {
        connection_.ExecuteLater(kPgRecord, QVariantList(values) << content, {});
        return;
    }
    // The chain runs per barcode text: an edit's event links to the last event of the new text,
    // not to one of formerBarCode. VerifyHistory relies on this when it starts afresh at each
    // text.
    auto last = connection_.Query(kLastHash, {barCode});
    e.previousHash = last->Eof() ? QString() : TextOf(last->Value(0));
    // Taken once, because the stored time and the hashed time must be identical.
    e.changedAt = HistoryTimeNow();
    connection_.Execute(kSqliteInsert, QVariantList(values)
                                           << e.changedAt << e.previousHash
                                           << HistoryHash(e.previousHash, content, e.changedAt));
}

// Each round reads one text downwards from a bound. With event 3 creating A, 7 editing A to B and
// 9 a later event of B, asking for B reads 9 and 7, then sets the bound to 6 and reads 3 under A.
std::vector<HistoryEvent> BarCodeHistory::EventsOf(db::Connection& connection,
                                                   const QString& barCode) {
    static const QString sql = QStringLiteral("SELECT ") + kHistoryColumns +
                               QStringLiteral(
                                   " FROM BarCodeHistory WHERE cBarCode = ?"
                                   " AND iEventId <= ? ORDER BY iEventId DESC");
    std::vector<HistoryEvent> events;
    QSet<QString> seen;
    QString text = barCode;
    qint64 before = std::numeric_limits<qint64>::max();
    // An edit that gave the barcode its text names the text it had: its events before the
    // edit are this barcode's too.
    while (!text.isEmpty() && !seen.contains(text)) {
        seen.insert(text);
        auto rs = connection.Query(sql, {text, before});
        QString former;
        for (; !rs->Eof(); rs->MoveNext()) {
            events.push_back(EventFromRow(*rs));
            const HistoryEvent& e = events.back();
            if (e.action == HistoryAction::Edit && !e.formerBarCode.isEmpty() &&
                e.formerBarCode != text) {
                former = e.formerBarCode;
                before = e.id - 1;
                // Older rows under this text belong to a barcode that had it before the edit.
                break;
            }
        }
        // Empty when no such edit was met, which ends the walk.
        text = former;
    }
    return events;
}

std::vector<HistoryEvent> BarCodeHistory::Find(db::Connection& connection,
                                               const HistoryFilter& filter, int limit) {
    QStringList where;
    QVariantList values;
    const auto add = [&](const char* condition, const QVariantList& these) {
        where << QLatin1String(condition);
        // Appends the elements one by one; conditions and values must grow together, since
        // placeholders are bound by position.
        values << these;
    };
    const QString barCode = filter.barCode.trimmed();
    if (!barCode.isEmpty())
        add("(cBarCode = ? OR trim(cBarCode) = ? OR trim(cFormerBarCode) = ?)",
            {filter.barCode, barCode, barCode});
    if (!filter.stockCode.trimmed().isEmpty()) add("cInvCode = ?", {filter.stockCode.trimmed()});
    if (!filter.user.trimmed().isEmpty()) add("cUser = ?", {filter.user.trimmed()});
    // Tests whether an action was given, not its number, so an action numbered 0 would still
    // filter.
    if (filter.action) add("iAction = ?", {int(*filter.action)});
    if (!filter.from.isEmpty()) add("dChanged >= ?", {filter.from});
    if (!filter.until.isEmpty()) add("dChanged < ?", {filter.until});
    QString sql =
        QStringLiteral("SELECT ") + kHistoryColumns + QStringLiteral(" FROM BarCodeHistory");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY iEventId DESC LIMIT ?");
    // Bound last because LIMIT holds the last placeholder.
    values << limit;
    std::vector<HistoryEvent> events;
    for (auto rs = connection.Query(sql, values); !rs->Eof(); rs->MoveNext())
        events.push_back(EventFromRow(*rs));
    return events;
}

HistoryCheck VerifyHistory(db::Connection& connection, const std::function<void(qint64)>& checked,
                           int pageSize) {
    // Read in pages by the barcode's index, each page one statement of its own: what is held
    // is one page whatever the number of events, and no statement stays open over the walk
    // (which would keep an SQLite file's log from being emptied while clerks store).
    static const QString first =
        QStringLiteral("SELECT ") + kHistoryColumns +
        QStringLiteral(" FROM BarCodeHistory ORDER BY cBarCode, iEventId LIMIT ?");
    // Resumes just after the last row read: after (A, 12) comes A's next event or the first of the
    // next barcode.
    static const QString next = QStringLiteral("SELECT ") + kHistoryColumns +
                                QStringLiteral(
                                    " FROM BarCodeHistory WHERE (cBarCode, iEventId) > (?, ?)"
                                    " ORDER BY cBarCode, iEventId LIMIT ?");
    QString barCode;
    QString previous;
    // Marks that a row has been read; an empty barCode alone could not tell the start from a
    // barcode with empty text.
    bool started = false;
    qint64 lastId = 0;
    HistoryCheck check;
    std::optional<BrokenHistory>& broken = check.broken;
    for (;;) {
        auto rs = started ? connection.Query(next, {barCode, lastId, pageSize})
                          : connection.Query(first, {pageSize});
        int read = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++read) {
            HistoryEvent e = EventFromRow(*rs);
            // A barcode's first event must carry an empty previous hash. This state outlives the
            // page, so a chain split over two pages is still checked across the break.
            if (!started || e.barCode != barCode) {
                barCode = e.barCode;
                previous.clear();
                started = true;
            }
            lastId = e.id;
            // Copied first because e may be moved into broken below.
            const QString hash = e.hash;
            QString reason;
            if (e.previousHash != previous)
                reason = QStringLiteral("与条码的上一事件接不上");
            else if (e.hash != HistoryHash(e.previousHash, HistoryContent(e), e.changedAt))
                reason = QStringLiteral("内容与其校验值不符");
            // The first broken event by its number, not by its barcode's order.
            if (!reason.isEmpty() && (!broken || e.id < broken->event.id))
                broken = BrokenHistory{std::move(e), reason};
            // The stored hash, not the recomputed one, so an event with altered content does not
            // also make its successor look broken.
            previous = hash;
            // Counts even without a callback; 25000 events give calls at 10000 and 20000, and none
            // at the end.
            if (++check.events % 10000 == 0 && checked) checked(check.events);
        }
        // A short page is the last. With 20000 events and pages of 10000, a third, empty page ends
        // the loop; pageSize must be above 0.
        if (read < pageSize) break;
    }
    return check;
}

}  // namespace tessarin::ormalind
