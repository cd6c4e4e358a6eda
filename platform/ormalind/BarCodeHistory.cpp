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

const QString kInsertColumns = QStringLiteral(
    "INSERT INTO BarCodeHistory (cBarCode, cFormerBarCode, cInvCode, iAction, cChanges, cUser,"
    " dLoginDate, cWorkstation, cWindow, dChanged, cPrevHash, cHash)");

const QString kLastHash = QStringLiteral(
    "SELECT cHash FROM BarCodeHistory WHERE cBarCode = ? ORDER BY iEventId DESC LIMIT 1");

// On PostgreSQL the barcode's events are appended one writer at a time (an advisory lock of
// the barcode, held to the commit), so that two writers never chain to the same event. The
// insert comes as a statement after the lock and so reads the barcode's last event as
// committed by then; the time and the hash are the server's.
constexpr int kHistoryLockClass = 7400292;
const QString kPgLock =
    QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(CAST(? AS TEXT)))")
        .arg(kHistoryLockClass);
const QString kPgInsert =
    kInsertColumns +
    QStringLiteral(
        " SELECT CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS INTEGER),"
        " CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT),"
        " t.at, p.h, encode(sha256(convert_to(p.h || chr(10) || CAST(? AS TEXT) || chr(10) ||"
        " t.at, 'UTF8')), 'hex')"
        " FROM (SELECT to_char(clock_timestamp() AT TIME ZONE 'UTC',"
        " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') AS at) AS t,"
        " (SELECT coalesce((") +
    kLastHash + QStringLiteral("), '') AS h) AS p");
const QString kSqliteInsert =
    kInsertColumns + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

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

BarCodeHistory::BarCodeHistory(db::Connection& connection, const HistoryActor& actor)
    : connection_(connection), actor_(actor) {}

void BarCodeHistory::Record(HistoryAction action, const QString& barCode, const QString& stockCode,
                            const QString& changes, const QString& formerBarCode) {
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
    const QString content = HistoryContent(e);
    const QVariantList values = {e.barCode,     e.formerBarCode, e.stockCode,
                                 int(e.action), e.changes,       e.user,
                                 e.loginDate,   e.workstation,   e.window};
    if (connection_.GetBackend() == db::Backend::PostgreSQL) {
        connection_.ExecuteLater(kPgLock, {barCode}, {});
        connection_.ExecuteLater(kPgInsert, QVariantList(values) << content << barCode, {});
        return;
    }
    auto last = connection_.Query(kLastHash, {barCode});
    e.previousHash = last->Eof() ? QString() : TextOf(last->Value(0));
    e.changedAt = HistoryTimeNow();
    connection_.Execute(kSqliteInsert, QVariantList(values)
                                           << e.changedAt << e.previousHash
                                           << HistoryHash(e.previousHash, content, e.changedAt));
}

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
                break;
            }
        }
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
        values << these;
    };
    const QString barCode = filter.barCode.trimmed();
    if (!barCode.isEmpty())
        add("(cBarCode = ? OR trim(cBarCode) = ? OR trim(cFormerBarCode) = ?)",
            {filter.barCode, barCode, barCode});
    if (!filter.stockCode.trimmed().isEmpty()) add("cInvCode = ?", {filter.stockCode.trimmed()});
    if (!filter.user.trimmed().isEmpty()) add("cUser = ?", {filter.user.trimmed()});
    if (filter.action) add("iAction = ?", {int(*filter.action)});
    if (!filter.from.isEmpty()) add("dChanged >= ?", {filter.from});
    if (!filter.until.isEmpty()) add("dChanged < ?", {filter.until});
    QString sql =
        QStringLiteral("SELECT ") + kHistoryColumns + QStringLiteral(" FROM BarCodeHistory");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY iEventId DESC LIMIT ?");
    values << limit;
    std::vector<HistoryEvent> events;
    for (auto rs = connection.Query(sql, values); !rs->Eof(); rs->MoveNext())
        events.push_back(EventFromRow(*rs));
    return events;
}

HistoryCheck VerifyHistory(db::Connection& connection, const std::function<void(qint64)>& checked) {
    static const QString sql = QStringLiteral("SELECT ") + kHistoryColumns +
                               QStringLiteral(" FROM BarCodeHistory ORDER BY cBarCode, iEventId");
    auto rs = connection.Query(sql);
    QString barCode;
    QString previous;
    bool first = true;
    HistoryCheck check;
    std::optional<BrokenHistory>& broken = check.broken;
    for (; !rs->Eof(); rs->MoveNext()) {
        HistoryEvent e = EventFromRow(*rs);
        if (first || e.barCode != barCode) {
            barCode = e.barCode;
            previous.clear();
            first = false;
        }
        QString reason;
        if (e.previousHash != previous)
            reason = QStringLiteral("与条码的上一事件接不上");
        else if (e.hash != HistoryHash(e.previousHash, HistoryContent(e), e.changedAt))
            reason = QStringLiteral("内容与其校验值不符");
        // The first broken event by its number, not by its barcode's order.
        if (!reason.isEmpty() && (!broken || e.id < broken->event.id))
            broken = BrokenHistory{e, reason};
        previous = e.hash;
        if (++check.events % 10000 == 0 && checked) checked(check.events);
    }
    return check;
}

}  // namespace tessarin::ormalind
