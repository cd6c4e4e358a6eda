/*
 * Stores a batch in one transaction and in three passes. The first finds each barcode's target,
 * builds its segments and sums up what each serial group needs. The second moves each group's
 * counter, and the third hands out the serials, completes the values and writes the rows. No
 * serial can be given before the first pass has seen the whole batch, because imported serials
 * must be recorded ahead of allocated ones.
 */
#include "ormalind/BatchStore.h"

#include <map>

#include "db/Connection.h"
#include "ormalind/BarCodeStore.h"
#include "ormalind/CheckDigit.h"
#include "ormalind/Composition.h"
#include "ormalind/Refusal.h"
#include "ormalind/SerialNumbers.h"
#include "ormalind/StoreRetry.h"

namespace tessarin::ormalind {

namespace {

constexpr qint64 kProgressStep = 500;

// Runs one barcode's part of the batch; a refusal names the barcode by its place.
template <class Work>
void ForBarCode(size_t index, Work work) {
    // A lock failure concerns the transaction and not one barcode, so it passes on untouched.
    // Others keep their kind and source and gain the place, index 0 reading as 第1个.
    try {
        work();
    } catch (const ComponentError& e) {
        if (e.Kind() == ErrorKind::Locked) throw;
        throw ComponentError(e.Kind(), e.Source(),
                             QStringLiteral("第%1个条码：").arg(index + 1) + e.Description());
    }
}

// A serial group of the batch: how many serials it allocates and the highest one given.
struct SerialGroupUse {
    std::shared_ptr<const BarCodeRule> rule;
    QString group;
    qint64 allocated = 0;
    qint64 highestGiven = 0;
    qint64 next = 0;  // the next serial to give
};

// One barcode on its way: its target, its segments and its serial group.
struct Pending {
    BarCodeStore::Target target;
    std::shared_ptr<BarCodeParts> parts;
    // Points into the map of groups, whose entries stay where they are while others are added.
    SerialGroupUse* serials = nullptr;  // when it allocates its serial
};

}  // namespace

BatchStore::BatchStore(std::shared_ptr<ServiceContext> context) : context_(std::move(context)) {}

std::vector<std::shared_ptr<BarCodeSet>> BatchStore::Store(
    const std::vector<BatchBarCode>& barcodes, const Progress& progress) {
    db::Connection& connection = context_->Db();
    const qint64 total = qint64(barcodes.size());
    std::vector<std::shared_ptr<BarCodeSet>> stored;
    TransactionWithRetry(connection, [&] {
        // The work may run again after a failed attempt, whose barcodes must not stay in the
        // answer.
        stored.clear();
        stored.reserve(barcodes.size());
        BarCodeStore store(*context_);
        // Counters are moved in the order of their keys, so that two batches never wait for
        // each other's counter rows crosswise.
        std::map<std::pair<QString, QString>, SerialGroupUse> groups;
        std::vector<Pending> pending(barcodes.size());
        for (size_t i = 0; i < barcodes.size(); ++i)
            ForBarCode(i, [&] {
                const BatchBarCode& b = barcodes[i];
                Pending& p = pending[i];
                p.target = store.TargetOf(b.assignmentId, b.values);
                const BarCodeRule& rule = *p.target.rule;
                p.parts =
                    b.parts ? AlignedParts(rule, *b.parts) : ComposeParts(b.values, rule, nullptr);
                if (!HasSerial(rule)) return;
                // Segments handed in are never given a serial, even when theirs is left at zeros.
                const bool allocate = !b.parts && SerialUnset(rule, *p.parts);
                const std::optional<qint64> given =
                    allocate ? std::nullopt : SerialNumber(rule, *p.parts);
                // Neither a serial to allocate nor one to record: the barcode leaves the counters
                // alone. The return ends only this barcode's step.
                if (!allocate && !given) return;
                SerialGroupUse& use = groups[{rule.ruleId, SerialGroup(rule, *p.parts)}];
                if (!use.rule) {
                    use.rule = p.target.rule;
                    use.group = SerialGroup(rule, *p.parts);
                }
                if (allocate) {
                    ++use.allocated;
                    p.serials = &use;
                } else {
                    // Only the highest is kept, so one record per group stands for all serials
                    // given in it.
                    use.highestGiven = std::max(use.highestGiven, *given);
                }
            });
        for (auto& [key, use] : groups) {
            // Serials given first, so that none allocated meets one of them.
            if (use.highestGiven > 0) {
                RecordSerials(connection, *use.rule, use.group, use.highestGiven);
                context_->Memory().ForgetSerial(use.rule->ruleId, use.group);
            }
            if (use.allocated > 0) {
                // Taking 3 serials with 41 as the first gives 41, 42 and 43; the memory is told
                // the last, 41 + 3 - 1 = 43.
                use.next = TakeSerials(connection, *use.rule, use.group, use.allocated);
                context_->Memory().SerialTaken(use.rule->ruleId, use.group,
                                               use.next + use.allocated - 1);
            }
        }
        for (size_t i = 0; i < barcodes.size(); ++i) {
            ForBarCode(i, [&] {
                const BatchBarCode& b = barcodes[i];
                Pending& p = pending[i];
                const BarCodeRule& rule = *p.target.rule;
                // Other barcodes have their check digits already: composed ones from ComposeParts,
                // imported ones from their own text, which is verified when it is decoded below.
                if (p.serials) {
                    SetSerialNumber(rule, *p.parts, p.serials->next++);
                    FillCheckDigits(rule, *p.parts);
                }
                auto set = std::make_shared<BarCodeSet>();
                set->barCode = p.parts->Text();
                *set->Data = b.values;
                // Runs before CompleteValues, so that the codes read from the text are the ones
                // completed and checked.
                if (b.parts) DecodeBarCodeText(set->barCode, rule, *set->Data);
                store.CompleteValues(*set->Data);
                set->ruleId = rule.ruleId;
                // Taken from the target, where the id is trimmed, not from the batch entry.
                set->assignmentId = p.target.assignment->id;
                set->createDate = b.createDate.isEmpty() ? context_->WorkDateText() : b.createDate;
                set->abandoned = b.abandoned;
                store.Insert(rule, *set,
                             b.parts ? HistoryAction::CreateByImport : HistoryAction::CreateInBulk);
                stored.push_back(std::move(set));
            });
            const qint64 done = qint64(i) + 1;
            // Reported inside the transaction: the rows counted can still roll back, and a
            // repeated attempt counts from the start again.
            if (progress && (done % kProgressStep == 0 || done == total)) progress(done, total);
        }
    });
    return stored;
}

}  // namespace tessarin::ormalind
