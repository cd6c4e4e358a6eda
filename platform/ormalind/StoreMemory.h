#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "ormalind/BarCodeRule.h"
#include "ormalind/RuleAssignment.h"
#include "ormalind/StoredReferences.h"

namespace tessarin::db {
class Connection;
}

namespace tessarin::ormalind {

// The assignment a barcode is stored under and its rule, as stored.
struct StoreTarget {
    std::shared_ptr<RuleAssignment> assignment;
    std::shared_ptr<BarCodeRule> rule;
};

// What the barcode stores of one connection keep between their transactions: the assignments
// with their rules and the stock items and codes they found. It holds by these rules:
//  1. Every write to a table it reads (assignments, rules and their items, stock items and
//     classes, vendors, warehouses, positions, units, list values) moves that table's row of
//     ReferenceVersion in the writer's own transaction: triggers do it, for every writer.
//  2. What it keeps carries the version (the sum of those rows) read by the statement that read
//     it, and by the first such statement when several did: never a later one.
//  3. A store goes on from what is kept only when the version is still that one at its start,
//     checked where no write of those tables can commit until the store has:
//     - SQLite: inside its write transaction, which no other writer can enter until it ends;
//     - PostgreSQL: by tessarin_confirm_references, which goes out with the store's first
//       statement and takes the account's reference lock shared, held to the commit; every
//       write of those tables takes it exclusively first. A version that moved fails the store
//       as a serialization failure; everything kept is forgotten and the store runs again,
//       reading afresh.
//     What the store reads after that is current until it commits too, so no stored row carries
//     a value that was not current when it committed.
//  4. What a store read inside a caller's transaction is forgotten when the store ends: the
//     caller's work may still roll back writes the store saw, and their versions would come
//     again with other contents.
//  5. On PostgreSQL it also keeps the serial each group's counter gave this connection last, so
//     that the next store of the group can send the serial it expects with its row instead of
//     asking first (tessarin_take_serial fails the store when the counter gives another). A
//     group found moved by others is asked from then on.
class StoreMemory {
public:
    StoreMemory(db::Connection& connection, const DataSourceTypes& types);

    // At a store's start, inside its transaction, before anything is read.
    void Open();
    // The version read with rows that are kept (a null value tells nothing).
    void Noted(const QVariant& version);
    // At the store's end, whether it wrote or failed.
    void Close();
    void Forget();

    // The serial the group's counter is expected to give next, if one is; counted as taken.
    std::optional<qint64> ExpectedSerial(const QString& rule, const QString& group);
    // The group's counter gave `serial`.
    void SerialTaken(const QString& rule, const QString& group, qint64 serial);
    // The group's counter gave another serial than expected: it is asked from now on.
    void SerialMissed(const QString& rule, const QString& group);
    // A store failed after its serials were taken: none is expected until asked again.
    void ForgetSerials() { serials_.clear(); }
    // The group's counter was raised to a serial given: it is asked next time.
    void ForgetSerial(const QString& rule, const QString& group);

    // The expression that reads the version, for the select list of a statement that reads
    // what is kept.
    static const QString& VersionColumn();

    std::map<QString, StoreTarget> targets;
    StoredReferences references;

private:
    db::Connection& connection_;
    std::optional<qint64> version_;      // of everything kept; none when nothing is
    bool nested_ = false;                // this store runs inside a caller's transaction
    std::map<QString, qint64> serials_;  // rule and group -> the last serial given here
    std::set<QString> moved_;            // groups whose counters others move too
};

}  // namespace tessarin::ormalind
