/*
 * Walks the grid once to build a table from barcode text to printed type, and returns a function
 * that looks barcodes up in it. Later changes to the grid do not reach that function.
 */
#include "barcodes/PrintedBarcodeTypes.h"

#include <QHash>
#include <memory>

#include "ormalind/Gs1ElementString.h"
#include "ormalind/RuleManager.h"

namespace tessarin {

PrintControl::BarcodeTypeOf PrintedBarcodeTypes(const controls::Grid& grid, int barCodeCol,
                                                int ruleIdCol, const ormalind::RuleManager& rules) {
    QHash<QString, std::shared_ptr<ormalind::BarCodeRule>> ruleOfId;
    auto typeOfBarcode = std::make_shared<QHash<QString, QString>>();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString barCode = grid.TextMatrix(row, barCodeCol).trimmed();
        if (barCode.isEmpty()) continue;
        const QString ruleId = grid.TextMatrix(row, ruleIdCol).trimmed();
        auto known = ruleOfId.find(ruleId);
        // A null rule is stored too, so a blank or unloadable rule id is settled once; its
        // barcodes get a blank type.
        if (known == ruleOfId.end())
            known = ruleOfId.insert(ruleId, ruleId.isEmpty() ? nullptr : rules.LoadRule(ruleId));
        typeOfBarcode->insert(barCode,
                              *known ? ormalind::PrintedTypeOf(**known, barCode) : QString());
    }
    // The captured shared pointer keeps the table alive after this function returns; an unknown
    // barcode yields a blank type.
    return
        [typeOfBarcode](const QString& barCode) { return typeOfBarcode->value(barCode.trimmed()); };
}

}  // namespace tessarin
