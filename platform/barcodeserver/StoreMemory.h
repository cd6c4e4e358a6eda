#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "barcodeserver/BarCodeRule.h"
#include "barcodeserver/RuleAssignment.h"
#include "barcodeserver/StoredReferences.h"
#include "db/DataVersion.h"

namespace tessarin::ormalind {

// The assignment a barcode is stored under and its rule, as stored.
struct StoreTarget {
    std::shared_ptr<RuleAssignment> assignment;
    std::shared_ptr<BarCodeRule> rule;
};

// What the stores of one connection read of the stored assignments, rules, stock items and
// codes. It is kept from one store's transaction to the next only while the connection tells
// that nothing was written in between; otherwise the next store reads everything again.
class StoreMemory {
public:
    StoreMemory(db::Connection& connection, const DataSourceTypes& types)
        : references(connection, types) {}

    // At a store's start, inside its transaction: forgets what was read unless `now` is the
    // version left at the end of the last store. Answers whether it kept it.
    bool Open(const std::optional<db::DataVersion>& now) {
        const bool kept = now && now == version_;
        if (!kept) {
            targets.clear();
            references.Forget();
        }
        version_.reset();
        return kept;
    }
    // At a store's end, after its own writes and before its commit. What the store read holds
    // for as long as the version stays `now`: its own writes are barcode rows and serial
    // counters, which nothing here was read from.
    void Close(const std::optional<db::DataVersion>& now) { version_ = now; }

    std::map<QString, StoreTarget> targets;
    StoredReferences references;

private:
    std::optional<db::DataVersion> version_;
};

}  // namespace tessarin::ormalind
