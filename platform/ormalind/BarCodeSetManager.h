#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ormalind/BarCodeHistory.h"
#include "ormalind/BarCodeListPages.h"
#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeRule.h"
#include "ormalind/BarCodeSet.h"
#include "ormalind/BarCodeStore.h"
#include "ormalind/BarCodeTable.h"
#include "ormalind/RuleAssignment.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::db {
class Recordset;
}

namespace tessarin::ormalind {

class RuleManager;

// Stored barcodes: listing, loading, retiring, reusing, deleting, composing, decoding and
// storing. A barcode text handed in may lack the leading blanks of its first segment (the
// windows show texts trimmed); it is then found by its trimmed text.
class BarCodeSetManager {
public:
    explicit BarCodeSetManager(std::shared_ptr<ServiceContext> context);

    // The barcodes satisfying a condition over InventoryBarCodeSet, Inventory and RuleAssign
    // columns (blank for all), ordered by barcode, with the fields of the barcode list:
    // cbarcode, cInvCode, cInvName, cInvCCode, cInvCName, cInvStd, cAssUnit, cBatch, dMDate,
    // dVDate, iMassDate, cVenCode, cWhCode, cPostion, fUnitCost, cFree1..cFree10, dCreateDate,
    // bAbandon, cRuleId, cAssignId. One read-only statement.
    std::unique_ptr<db::Recordset> List(const QString& condition = {}) const;
    // The same rows read at once into a compact table (the fast path on SQLite).
    // rowsRead (optional) is told the rows read so far, now and then, for a long list.
    BarCodeTable ListTable(const QString& condition = {},
                           const std::function<void(int)>& rowsRead = {}) const;
    // The same rows read a page at a time as they are shown (see BarCodeListPages): the count
    // and the first page now, further pages when their rows are read.
    std::shared_ptr<BarCodeListPages> ListPages(const QString& condition = {},
                                                BarCodeListPages::Size size = {}) const;
    // The statement List runs for a condition (refused as List refuses it).
    static QString ListStatement(const QString& condition);
    // The stored barcode, or nullptr.
    std::shared_ptr<BarCodeSet> Load(const QString& text) const;
    // Whether a voucher uses the barcode.
    bool IsUsed(const QString& text) const;
    void Abandon(const QString& text);
    void Reuse(const QString& text);
    // Refused for a used barcode.
    void Delete(const QString& text);
    // Records in the history, in one transaction, that the barcodes were printed on labels or
    // picked for the host (what changes no stored barcode).
    void RecordEvents(HistoryAction action, const QStringList& texts);
    // The same for barcodes whose stored text and stock item are known (a list's rows).
    void RecordEvents(HistoryAction action, const std::vector<HistoryTarget>& barcodes);
    // The barcode's history, newest first (see BarCodeHistory::EventsOf).
    std::vector<HistoryEvent> HistoryOf(const QString& text) const;

    // One segment per rule item from the values; `parts` holds the segments the user may have
    // overwritten (manual, serial and undefined items), it may be null.
    std::shared_ptr<BarCodeParts> ComposeParts(const BarCodeData& data, const BarCodeRule& rule,
                                               const BarCodeParts* parts = nullptr) const;
    // Composes and stores a new barcode of the assignment's rule; a serial segment left at
    // zeros gets the next serial number.
    std::shared_ptr<BarCodeSet> CreateBarCode(const BarCodeData& data, const BarCodeParts& parts,
                                              const RuleAssignment& assignment);
    // Replaces the stored barcode `oldText` (refused when used) by the one composed now.
    std::shared_ptr<BarCodeSet> ModifyBarCode(const QString& oldText, const BarCodeData& data,
                                              const BarCodeParts& parts,
                                              const RuleAssignment& assignment);
    // Stores `count` barcodes of the same values (at most kMostBarCodesAtOnce), their serial
    // numbers consecutive within each transaction of up to kBarCodesPerTransaction. After each
    // transaction `stored` is told how many are stored so far; when it answers false no more
    // are made. Answers how many were stored. Refused for a rule without a serial number.
    static constexpr qint64 kMostBarCodesAtOnce = 100000;
    static constexpr qint64 kBarCodesPerTransaction = 1000;
    qint64 CreateBarCodes(const BarCodeData& data, const BarCodeParts& parts,
                          const RuleAssignment& assignment, qint64 count,
                          const std::function<bool(qint64 stored)>& stored = {});
    // Fills the values from a barcode text of the rule; refused for a text of another length
    // or a stock-code segment that differs from data's stock code. Nothing changes on refusal.
    void DecodeBarCode(const QString& text, const BarCodeRule& rule, BarCodeData& data) const;
    // Stores the barcode whose segments the user entered, each trimmed and aligned in its item
    // as composing does; refused unless the text reads back into values that give it again.
    std::shared_ptr<BarCodeSet> CreateFromParts(const BarCodeParts& parts, const BarCodeData& data,
                                                const RuleAssignment& assignment);

private:
    // The stored text of a barcode given as shown, or empty when there is none.
    QString StoredText(const QString& text) const;
    QString StoredTextOrRefuse(const QString& text) const;
    bool IsStoredTextUsed(const QString& storedText) const;
    void SetAbandoned(const QString& text, bool abandoned);
    QString StockCodeOf(const QString& storedText) const;
    BarCodeHistory History() const;
    std::shared_ptr<BarCodeSet> StoreNew(BarCodeStore& store, const QString& text, BarCodeData data,
                                         const BarCodeStore::Target& target);
    db::Connection& Db() const { return context_->Db(); }

    std::shared_ptr<ServiceContext> context_;
};

}  // namespace tessarin::ormalind
