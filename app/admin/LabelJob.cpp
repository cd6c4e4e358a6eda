/*
 * Prints stored barcodes through a label template, to a file or to a printer. Settings and
 * template are checked and the barcodes counted before the writer starts, so a bad job or an empty
 * selection ends without output. The writer then pulls one row at a time through a callback, which
 * also notes each barcode it hands out. Those notes go into the history only after the writer has
 * returned, so an exception on the way records nothing as printed.
 */
#include "LabelJob.h"

#include <QDate>

#include "core/Assert.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "gui/labels/LabelJobWriter.h"
#include "labels/LabelTemplateStore.h"
#include "labels/LabelValues.h"
#include "labels/PrintedBarcodes.h"
#include "ormalind/BarCodeSetManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::admin {

namespace {

// Handed to QueryHandedIn together with a statement that contains the user's own condition.
const QStringList kListTables = {QStringLiteral("InventoryBarCodeSet"), QStringLiteral("Inventory"),
                                 QStringLiteral("RuleAssign")};

// Wraps the list statement as a subquery, so the database does the counting and no row is fetched
// for it.
int CountOf(db::Connection& connection, const QString& condition) {
    auto rs =
        connection.QueryHandedIn(QStringLiteral("SELECT COUNT(*) FROM (%1) AS listed")
                                     .arg(ormalind::BarCodeSetManager::ListStatement(condition)),
                                 kListTables);
    return rs->Eof() ? 0 : rs->Value(0).toInt();
}

// The account's company name, for the labels that show it; empty when the account has none.
QString CompanyName(db::Connection& connection) {
    // When several accounts are listed, the one with the lowest cAcc_Id gives the name.
    auto rs = connection.Query(
        QStringLiteral("SELECT cUnitName FROM HalvicSystem.Qm_Account ORDER BY cAcc_Id LIMIT 1"));
    return rs->Eof() ? QString() : rs->Value(0).toString();
}

}  // namespace

int RunLabelJob(db::Connection& connection, const LabelJob& job,
                const std::function<void(int, int)>& progress,
                const std::function<bool()>& cancelled) {
    labels::LabelJobSettings settings;
    settings.format = labels::LabelFormatOf(job.format);
    settings.dpi = job.dpi;
    settings.copies = job.copies;
    settings.output = job.output;
    settings.printer = job.printer;
    settings.Check();
    // A blank template name selects the first built-in template.
    const labels::LabelTemplate label =
        labels::LabelTemplateStore(connection)
            .Load(job.templateName.trimmed().isEmpty() ? labels::BuiltInTemplates().front().name
                                                       : job.templateName);
    label.Check();
    const int barcodes = CountOf(connection, job.condition);
    if (barcodes == 0)
        throw ComponentError(QStringLiteral("Labels"),
                             job.condition.trimmed().isEmpty()
                                 ? QStringLiteral("账套中没有条码，没有写入标签")
                                 : QStringLiteral("没有符合条件的条码，没有写入标签"));
    // Progress counts labels, not barcodes: 40 barcodes with 3 copies give a total of 120.
    const int total = barcodes * job.copies;

    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    labels::LabelRows rows(root, job.condition, CompanyName(connection));
    labels::PrintedBarcodes printed;
    const int written = gui::WriteLabelJob(
        label, settings,
        [&](labels::LabelValues& values) {
            // Answering false tells the writer that the rows are used up.
            if (!rows.Next(values)) return false;
            printed.Add(values.barCode, values.Column(labels::LabelColumn::StockCode));
            return true;
        },
        [&](int done) {
            if (progress) progress(done, total);
        },
        cancelled);
    printed.Record(*root.GetBarCodeSetManager());
    return written;
}

}  // namespace tessarin::admin
