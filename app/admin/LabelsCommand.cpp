#include "LabelsCommand.h"

#include <QHash>
#include <QSettings>

#include "barcodeserver/ServiceRoot.h"
#include "core/ComponentError.h"
#include "gui/printing/LabelSheet.h"
#include "gui/printing/PrintSettings.h"

namespace tessarin::admin {

int WriteBarcodeLabels(db::Connection& connection, const QString& condition, const QString& pdfPath,
                       const std::function<void(int, int)>& progress) {
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    const ormalind::BarCodeTable table = root.GetBarCodeSetManager()->ListTable(condition);
    const int barCode = table.IndexOf(QStringLiteral("cbarcode"));
    const int stockCode = table.IndexOf(QStringLiteral("cInvCode"));
    const int stockName = table.IndexOf(QStringLiteral("cInvName"));
    const int ruleId = table.IndexOf(QStringLiteral("cRuleId"));
    QHash<QString, QString> typeOfRule;  // a rule that no longer exists: empty
    std::vector<gui::BarcodeLabel> labels;
    labels.reserve(size_t(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString rule = table.Text(row, ruleId);
        auto known = typeOfRule.find(rule);
        if (known == typeOfRule.end()) {
            const auto loaded = root.GetRuleManager()->LoadRule(rule);
            known = typeOfRule.insert(rule, loaded ? loaded->barCodeType : QString());
        }
        const QString text = table.Text(row, barCode);
        labels.push_back({text, gui::SymbologyFor(text, *known), table.Text(row, stockCode),
                          table.Text(row, stockName)});
    }
    if (labels.empty())
        throw ComponentError(QStringLiteral("Labels"),
                             condition.trimmed().isEmpty()
                                 ? QStringLiteral("账套中没有条码，没有写入标签")
                                 : QStringLiteral("没有符合条件的条码，没有写入标签"));
    QSettings settings(gui::kPrintSettingsOrganisation, gui::kPrintSettingsApplication);
    gui::WriteLabelSheet(pdfPath, labels, gui::LabelSheetLayout::FromSettings(settings), progress);
    return int(labels.size());
}

}  // namespace tessarin::admin
