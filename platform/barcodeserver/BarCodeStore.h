#pragma once

#include <QString>
#include <map>
#include <memory>

#include "barcodeserver/BarCodeParts.h"
#include "barcodeserver/BarCodeRule.h"
#include "barcodeserver/BarCodeSet.h"
#include "barcodeserver/RuleAssignment.h"
#include "barcodeserver/ServiceContext.h"
#include "barcodeserver/StoredReferences.h"

namespace tessarin::ormalind {

// The path every new or changed barcode is stored by, within one transaction that the caller
// holds. Per barcode it runs the counter of its serial group (when it has one) and the write
// of its row; the assignment with its rule and the stock items and codes named are read once
// per transaction, since they cannot change under it. Uniqueness of the text is the table's.
class BarCodeStore {
public:
    // The assignment a barcode is stored under and its rule, as stored now.
    struct Target {
        std::shared_ptr<RuleAssignment> assignment;
        std::shared_ptr<BarCodeRule> rule;
    };

    explicit BarCodeStore(const ServiceContext& context);

    // Refused when the assignment or its rule is gone.
    const Target& TargetOf(const QString& assignmentId);
    // Gives the serial segments the group's next number (then the check digits follow), or
    // records a serial the user chose so that no later allocation gives it again.
    void SetSerial(const BarCodeRule& rule, BarCodeParts& parts, bool allocate);
    // Completes and checks the values (stock item, codes, dates).
    void CompleteValues(BarCodeData& data) { references_.Complete(data); }
    // Writes a new row of the rule; refused when the text is stored already, when its symbol
    // cannot encode it or its check digit is wrong.
    void Insert(const BarCodeRule& rule, const BarCodeSet& set);
    // Rewrites the row stored under oldText; refused as Insert refuses.
    void Update(const BarCodeRule& rule, const QString& oldText, const BarCodeSet& set);

private:
    db::Connection& connection_;
    const ServiceContext& context_;
    StoredReferences references_;
    std::map<QString, Target> targets_;
};

}  // namespace tessarin::ormalind
