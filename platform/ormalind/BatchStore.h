#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ormalind/BarCodeData.h"
#include "ormalind/BarCodeParts.h"
#include "ormalind/BarCodeSet.h"
#include "ormalind/ServiceContext.h"

namespace tessarin::ormalind {

// One barcode of a batch: the assignment it is stored under and its values. Without segments
// it is composed from the values as CreateBarCode composes it, and a serial left at zeros is
// allocated. With segments (an import) it is stored as CreateFromParts stores it: the segments
// trimmed and aligned in their items, the values read back from its text, a serial given
// recorded so that no later allocation gives it again.
struct BatchBarCode {
    QString assignmentId;
    BarCodeData values;
    std::optional<BarCodeParts> parts;
    bool abandoned = false;  // stored retired ("封存")
    QString createDate;      // "yyyy-mm-dd"; blank: the work date
};

// Stores many new barcodes at once (bulk generation, import, the demo account): one call, one
// transaction, all of them or none. The serial numbers of each serial group are taken from its
// counter once for the whole batch and given in the batch's order; each assignment, rule, stock
// item and code is read once. The rows go out through one prepared statement.
class BatchStore {
public:
    // Told the barcodes written so far and the batch's size, every few hundred rows.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    explicit BatchStore(std::shared_ptr<ServiceContext> context);

    // Answers the stored barcodes in the batch's order. The first barcode refused ends the
    // batch, nothing stored, with the refusal's message after "第N个条码：" (N counted from 1).
    // Inside a transaction of the caller's it joins it.
    std::vector<std::shared_ptr<BarCodeSet>> Store(const std::vector<BatchBarCode>& barcodes,
                                                   const Progress& progress = {});

private:
    std::shared_ptr<ServiceContext> context_;
};

}  // namespace tessarin::ormalind
