/*
 * Reads the grid once into a table from barcode to symbol type and returns a function that looks
 * types up in it, so later grid changes do not show.
 */
#include "barcodes/PrintedBarcodeTypes.h"

#include <QHash>
#include <memory>

#include "barcodeserver/RuleManager.h"

namespace tessarin {

PrintControl::BarcodeTypeOf PrintedBarcodeTypes(const controls::Grid& grid, int barCodeCol,
                                                int ruleIdCol, const ormalind::RuleManager& rules) {
    // Caches blank types too, so a rule that could not be loaded is not tried again for each row.
    QHash<QString, QString> typeOfRule;
    auto typeOfBarcode = std::make_shared<QHash<QString, QString>>();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString barCode = grid.TextMatrix(row, barCodeCol).trimmed();
        if (barCode.isEmpty()) continue;
        const QString ruleId = grid.TextMatrix(row, ruleIdCol).trimmed();
        auto known = typeOfRule.find(ruleId);
        if (known == typeOfRule.end()) {
            const auto rule = ruleId.isEmpty() ? nullptr : rules.LoadRule(ruleId);
            known = typeOfRule.insert(ruleId, rule ? rule->barCodeType : QString());
        }
        // When a barcode stands in several rows, the last row's rule decides.
        typeOfBarcode->insert(barCode, *known);
    }
    // The shared pointer keeps the table alive after this call; an unlisted barcode gives an empty
    // type.
    return
        [typeOfBarcode](const QString& barCode) { return typeOfBarcode->value(barCode.trimmed()); };
}

}  // namespace tessarin
