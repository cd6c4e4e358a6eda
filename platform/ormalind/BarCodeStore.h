#pragma once

#include <QString>
#include <exception>
#include <memory>

#include "ormalind/BarCodeHistory.h"
#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/BarCodeSet.h"
#include "ormalind/RuleAssignment.h"
#include "ormalind/ServiceContext.h"
#include "ormalind/StoreMemory.h"

namespace tessarin::ormalind {

// The path every new or changed barcode is stored by, within one transaction that the caller
// holds. Per barcode it runs the counter of its serial group (when it has one) and the write
// of its row. The assignment with its rule and the stock items and codes named are read once
// and kept for the next stores while they still hold (StoreMemory says how that is known).
// Uniqueness of the text is the table's.
class BarCodeStore {
public:
    using Target = StoreTarget;

    // A new barcode's history names how it was made: `createAction`.
    explicit BarCodeStore(const ServiceContext& context,
                          HistoryAction createAction = HistoryAction::CreateByEntry);
    ~BarCodeStore();
    BarCodeStore(const BarCodeStore&) = delete;
    BarCodeStore& operator=(const BarCodeStore&) = delete;

    // The assignment as stored now, with its rule; refused when either is gone.
    Target TargetOf(const QString& assignmentId);
    // The same, reading the stock item and codes that `values` name with it when they are not
    // known yet (one round trip instead of two).
    Target TargetOf(const QString& assignmentId, const BarCodeData& values);
    // Gives the serial segments the group's next number (then the check digits follow), or
    // records a serial the user chose so that no later allocation gives it again.
    void SetSerial(const BarCodeRule& rule, BarCodeParts& parts, bool allocate);
    // Completes and checks the values (stock item, codes, dates).
    void CompleteValues(BarCodeData& data) { memory_.references.Complete(data); }
    // Writes a new row of the rule and its creation into the history; refused when the text is
    // stored already, when its symbol cannot encode it or its check digit is wrong. The row may
    // go out with the commit, and a text stored already is refused there.
    void Insert(const BarCodeRule& rule, const BarCodeSet& set);
    // The same, the history naming how this one was made.
    void Insert(const BarCodeRule& rule, const BarCodeSet& set, HistoryAction createAction);
    // Rewrites the row stored as `old` and records what changed; refused as Insert refuses.
    void Update(const BarCodeRule& rule, const BarCodeSet& old, const BarCodeSet& set);

private:
    Target ReadTarget(const QString& id, db::Recordset& rows, int first);

    db::Connection& connection_;
    const ServiceContext& context_;
    StoreMemory& memory_;
    HistoryAction createAction_;
    BarCodeHistory history_;
    int exceptions_ = std::uncaught_exceptions();  // on the way when the store began
};

}  // namespace tessarin::ormalind
