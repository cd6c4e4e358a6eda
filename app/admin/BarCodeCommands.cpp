/*
 * Makes barcodes in an account, either from one set of values for a stock item or from the rows of
 * a file, and answers a Chinese text that tells the result. Both ways start a service root for
 * today's date on the caller's connection and raise ComponentError when they cannot go on.
 * Generating finds the item's rule, completes the two dates, refuses blank values the rule needs
 * and only then stores. Importing always runs the checking pass with its report first, and the
 * mode and the checked counts then decide whether a second pass stores rows. Output paths are
 * compared with the account's own files before anything is written to them.
 */
#include "BarCodeCommands.h"

#include <QFileInfo>

#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/Location.h"
#include "ormalind/BarCodeImport.h"
#include "ormalind/Composition.h"
#include "ormalind/SegmentText.h"
#include "ormalind/ServiceRoot.h"
#include "ormalind/StockRule.h"

namespace tessarin::admin {

namespace ormalind = tessarin::ormalind;

namespace {
// Where the user gives a value of the data source type.
QString WhereGiven(int sourceType) {
    // Three types have a command option of their own to name; any other type gets the hint to fill
    // in the shelf life in the stock record.
    switch (sourceType) {
        case ormalind::SourceCode::MadeDate:
            return QStringLiteral("请用 --production 给出");
        case ormalind::SourceCode::ExpiryDate:
            return QStringLiteral("请用 --expiry 给出");
        case ormalind::SourceCode::UnitPrice:
            return QStringLiteral("请用 --price 给出");
        default:
            return QStringLiteral("请在存货档案中填写保质期");
    }
}
// Compares files, not spellings: a relative path, or a symbolic link to the same file, still
// matches when both exist.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    // Qt answers an empty canonical path for a file that does not exist, so two different missing
    // files would look equal. Absolute paths are compared as soon as one of the two is missing, as
    // a new report usually is.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// The report is written while the file is read: it must not take the place of that file or
// of the account's own files.
void RefuseReportOver(const QString& report, const QString& file, const db::Connection& c) {
    if (SameFile(report, file))
        throw ComponentError(QStringLiteral("Admin"),
                             QStringLiteral("错误报告'%1'不能写在要导入的文件上").arg(report));
    RefuseOutputOverAccount(QStringLiteral("错误报告"), report, c);
}
}  // namespace

// Only an SQLite account is a file that an output could replace; for a PostgreSQL account the
// backend test fails first and no path is compared. SQLite has two files to protect, the account
// and its system database, as 001.sqlite and 001.system.sqlite.
void RefuseOutputOverAccount(const QString& what, const QString& output,
                             const db::Connection& connection) {
    const QString account = connection.Location();
    if (connection.GetBackend() == db::Backend::SQLite &&
        (SameFile(output, account) || SameFile(output, db::SystemFileOf(account))))
        throw ComponentError(QStringLiteral("Admin"),
                             QStringLiteral("%1'%2'不能写在账套的数据库文件上").arg(what, output));
}

QString GenerateBarcodes(db::Connection& connection, const GenerateRequest& request,
                         const std::function<void(qint64, qint64)>& progress) {
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    const ormalind::StockRule stock = ormalind::FindStockRule(root, request.stockCode.trimmed());
    // A refusal comes back as text, not as an exception. It has to be raised here, before
    // stock.rule and stock.assignment are dereferenced below.
    if (!stock.refusal.isEmpty()) throw ComponentError(QStringLiteral("Ormalind"), stock.refusal);
    ormalind::BarCodeData data;
    data.cInvCode = request.stockCode.trimmed();
    // The shelf life comes from the stock item, not from the request; the date steps below use it
    // only when it is above 0.
    data.iMassDate = stock.shelfLifeDays;
    data.cBatch = request.batch;
    data.dMDate = request.production;
    data.dVDate = request.expiry;
    data.fUnitCost = request.price;
    data.cVenCode = request.vendor;
    data.cWhCode = request.warehouse;
    data.cPostion = request.position;
    data.cAssUnit = request.unit;
    // A date in any form the entry window reads is kept as yyyy-mm-dd, and the missing one of
    // the two follows from the other and the shelf life, as on entry.
    const QDate made = ormalind::ParseDate(data.dMDate.trimmed());
    const QDate expires = ormalind::ParseDate(data.dVDate.trimmed());
    // A text that gives no valid date stays as typed and is not overwritten.
    if (made.isValid()) data.dMDate = ormalind::IsoDateText(made);
    if (expires.isValid()) data.dVDate = ormalind::IsoDateText(expires);
    // With a shelf life of 30 days, production 2024-01-01 and no expiry, the expiry becomes
    // 2024-01-31. When both dates are given neither is recalculated, even if they do not match the
    // shelf life.
    if (data.iMassDate > 0 && made.isValid() && data.dVDate.trimmed().isEmpty())
        data.dVDate = ormalind::IsoDateText(made.addDays(data.iMassDate));
    if (data.iMassDate > 0 && expires.isValid() && data.dMDate.trimmed().isEmpty())
        data.dMDate = ormalind::IsoDateText(expires.addDays(-data.iMassDate));
    // Runs after the dates are completed, so that a derived date counts as given, and before
    // anything is stored.
    if (const auto blank = ormalind::BlankRequiredValue(*stock.rule, data))
        throw ComponentError(QStringLiteral("Admin"),
                             QStringLiteral("规则'%1'的条码含有%2，它不能为空：%3")
                                 .arg(stock.rule->ruleId, root.GetDataSourceTypes()->NameOf(*blank),
                                      WhereGiven(*blank)));
    auto manager = root.GetBarCodeSetManager();
    const auto parts = manager->ComposeParts(data, *stock.rule, nullptr);
    // Kept outside the try block so that the handler can still read how far the storing got.
    qint64 stored = 0;
    try {
        stored = manager->CreateBarCodes(data, *parts, *stock.assignment, request.count,
                                         [&](qint64 done) {
                                             stored = done;
                                             if (progress) progress(done, request.count);
                                             return true;
                                         });
    } catch (const ComponentError& e) {
        // The transactions before the failure are stored: say how many.
        if (stored == 0) throw;
        // Kind and source are carried over, so the caller treats this like the first error; only
        // the description grows. With transactions of 1000, a failure in the third one reports
        // 2000.
        throw ComponentError(
            e.Kind(), e.Source(),
            e.Description() + QStringLiteral("\n在此之前已为存货'%1'生成并保存%2个条码")
                                  .arg(data.cInvCode)
                                  .arg(stored));
    }
    return QStringLiteral("已为存货'%1'生成%2个条码（规则'%3'）")
        .arg(data.cInvCode)
        .arg(stored)
        .arg(stock.rule->ruleId);
}

ImportOutcome ImportBarcodes(db::Connection& connection, const QString& file, ImportMode mode,
                             const QString& reportPath,
                             const std::function<void(const QString&, qint64)>& rowsDone) {
    // isFile() is false for a directory as well as for a missing path, so both end here.
    if (!QFileInfo(file).isFile())
        throw ComponentError(QStringLiteral("Admin"), QStringLiteral("文件'%1'不存在").arg(file));
    ormalind::ServiceRoot root;
    root.Init(QDate::currentDate(), connection);
    ormalind::BarCodeImport import(root, file);
    const QString report =
        reportPath.isEmpty() ? ormalind::BarCodeImport::DefaultReportPath(file) : reportPath;
    // Has to come before Check, which is handed the report path.
    RefuseReportOver(report, file, connection);
    // Makes the row callback for one stage. The stage name is captured by value, so the callback
    // keeps its own copy.
    const auto tell = [&](const QString& stage) {
        return [&, stage](qint64 rows) {
            if (rowsDone) rowsDone(stage, rows);
            return true;
        };
    };
    const ormalind::ImportSummary checked = import.Check(report, tell(QStringLiteral("已检查")));
    QString text = QStringLiteral("文件编码：%1。").arg(checked.encoding) + checked.Text(false);
    if (mode == ImportMode::CheckOnly) return {text};
    // With 98 good rows and 2 bad ones, CheckOnly has already returned, AllOrNothing is refused
    // here with nothing stored, and GoodRows goes on to import.
    if (mode == ImportMode::AllOrNothing && checked.bad > 0)
        return {text + QStringLiteral("\n有错误的行，没有导入任何条码。"), true};
    // Nothing to import is not a refusal: refused keeps its default of false.
    if (checked.good == 0) return {text + QStringLiteral("\n没有需要导入的条码。")};
    const ormalind::ImportSummary imported = import.Import(tell(QStringLiteral("已导入")));
    return {text + u'\n' + imported.Text(true)};
}

}  // namespace tessarin::admin
