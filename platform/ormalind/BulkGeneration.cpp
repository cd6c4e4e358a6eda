// Many barcodes of the same values at once, each with the next serial number of its group.
#include "db/Connection.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/Composition.h"
#include "ormalind/Refusal.h"
#include "ormalind/SerialNumbers.h"
#include "ormalind/StoreRetry.h"

namespace tessarin::ormalind {

// Works in chunks, each with its own store and its own transaction call, so a long run does not
// hold a group's counter throughout. Answers how many were stored, fewer than `count` only when
// the callback ended the run; a refusal leaves as an exception.
qint64 BarCodeSetManager::CreateBarCodes(const BarCodeData& data, const BarCodeParts& parts,
                                         const RuleAssignment& assignment, qint64 count,
                                         const std::function<bool(qint64)>& stored) {
    if (count < 1 || count > kMostBarCodesAtOnce)
        Refuse(QStringLiteral("批量生成的数量必须在1到%1之间").arg(kMostBarCodesAtOnce));
    qint64 done = 0;
    while (done < count) {
        const qint64 chunk = std::min(kBarCodesPerTransaction, count - done);
        TransactionWithRetry(Db(), [&] {
            BarCodeStore store(*context_, HistoryAction::CreateInBulk);
            const auto& target = store.TargetOf(assignment.id, data);
            const BarCodeRule& rule = *target.rule;
            if (!HasSerial(rule))
                Refuse(QStringLiteral("规则") + Quoted(rule.ruleId) +
                       QStringLiteral("没有流水号，不能批量生成条码"));
            // The entered segments go in as the current ones, and count only if they match the
            // rule's number of items.
            auto composed = ComposeParts(data, rule, &parts);
            BarCodeData values = data;
            store.CompleteValues(values);
            BarCodeSet set;
            set.ruleId = rule.ruleId;
            set.assignmentId = target.assignment->id;
            *set.Data = values;
            set.createDate = context_->WorkDateText();
            // The group is read from the composed segments, so this follows the composition. One
            // call takes the serials `first` to `first + chunk - 1`.
            const qint64 first = TakeSerials(Db(), rule, SerialGroup(rule, *composed), chunk);
            for (qint64 i = 0; i < chunk; ++i) {
                // The same segments serve every barcode: each turn overwrites the serial, then the
                // check digits that may depend on it.
                SetSerialNumber(rule, *composed, first + i);
                FillCheckDigits(rule, *composed);
                set.barCode = composed->Text();
                store.Insert(rule, set);
            }
        });
        done += chunk;
        // The chunk is stored by now, so a callback answering false stops the next one and undoes
        // nothing.
        if (stored && !stored(done)) break;
    }
    return done;
}

}  // namespace tessarin::ormalind
