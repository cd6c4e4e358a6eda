#include "LabelsCommand.h"

#include <QHash>
#include <QSettings>

#include "core/ComponentError.h"
#include "gui/printing/LabelSheet.h"
#include "gui/printing/PrintSettings.h"
#include "ormalind/Gs1ElementString.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::admin {

int WriteBarcodeLabels(db::Connection& connection, const QString& condition, const QString& pdfPath,
                       const std::function<void(int, int)>& progress) {
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    return WriteBarcodeLabels(root, condition, pdfPath, progress);
}

int WriteBarcodeLabels(ormalind::ServiceRoot& root, const QString& condition,
                       const QString& pdfPath, const std::function<void(int, int)>& progress) {
    const ormalind::BarCodeTable table = root.GetBarCodeSetManager()->ListTable(condition);
    const int barCode = table.IndexOf(QStringLiteral("cbarcode"));
    const int stockCode = table.IndexOf(QStringLiteral("cInvCode"));
    const int stockName = table.IndexOf(QStringLiteral("cInvName"));
    const int ruleId = table.IndexOf(QStringLiteral("cRuleId"));
    // A rule that no longer exists: none, and its barcodes print by their texts.
    QHash<QString, std::shared_ptr<ormalind::BarCodeRule>> ruleOfId;
    std::vector<gui::BarcodeLabel> labels;
    labels.reserve(size_t(table.RowCount()));
    std::vector<ormalind::HistoryTarget> printed;
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString rule = table.Text(row, ruleId);
        auto known = ruleOfId.find(rule);
        if (known == ruleOfId.end())
            known = ruleOfId.insert(rule, root.GetRuleManager()->LoadRule(rule));
        const QString text = table.Text(row, barCode);
        printed.push_back({text, table.Text(row, stockCode)});
        labels.push_back(gui::LabelOf(text,
                                      *known ? ormalind::PrintedTypeOf(**known, text) : QString(),
                                      table.Text(row, stockCode), table.Text(row, stockName)));
    }
    if (labels.empty())
        throw ComponentError(QStringLiteral("Labels"),
                             condition.trimmed().isEmpty()
                                 ? QStringLiteral("账套中没有条码，没有写入标签")
                                 : QStringLiteral("没有符合条件的条码，没有写入标签"));
    QSettings settings(gui::kPrintSettingsOrganisation, gui::kPrintSettingsApplication);
    gui::WriteLabelSheet(pdfPath, labels, gui::LabelSheetLayout::FromSettings(settings), progress);
    root.GetBarCodeSetManager()->RecordEvents(ormalind::HistoryAction::LabelPrint, printed);
    return int(labels.size());
}

}  // namespace tessarin::admin
