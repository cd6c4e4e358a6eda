// The account calls of the C functions: open and close, rules, storing, decoding, listing and
// labelling barcodes, each under the right the windows ask for the same work.
#include <QDate>
#include <QGuiApplication>
#include <QSysInfo>

#include "admin/LabelsCommand.h"
#include "capi/CallGuard.h"
#include "capi/Handles.h"
#include "common/host/LoginSession.h"
#include "core/Assert.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "ormalind/BarCodeData.h"

using namespace tessarin;
using namespace tessarin::capi;

namespace {

namespace SourceCode = ormalind::SourceCode;

// The fields a caller names, with their data-source types.
struct Field {
    QString name;
    int code;
};
// Built once, on the first call, and shared afterwards. The order matters outside this function:
// tsr_decode_barcode lays out its columns after it, so moving an entry moves a column for callers
// who read by position.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f = {{QStringLiteral("cVenCode"), SourceCode::Vendor},
                                {QStringLiteral("cWhCode"), SourceCode::Warehouse},
                                {QStringLiteral("cPostion"), SourceCode::Position},
                                {QStringLiteral("cBatch"), SourceCode::Batch},
                                {QStringLiteral("cAssUnit"), SourceCode::Unit},
                                {QStringLiteral("fUnitCost"), SourceCode::UnitPrice},
                                {QStringLiteral("dMDate"), SourceCode::MadeDate},
                                {QStringLiteral("dVDate"), SourceCode::ExpiryDate},
                                {QStringLiteral("iMassDate"), SourceCode::ShelfLife}};
        // The ten free fields need ten consecutive codes: cFree1 gets FirstFree itself and cFree10
        // gets FirstFree + 9.
        for (int k = 1; k <= 10; ++k)
            f.push_back({QStringLiteral("cFree%1").arg(k), SourceCode::FirstFree + k - 1});
        return f;
    }();
    return fields;
}

// Case is ignored, so "cbatch" finds cBatch. An unknown name raises CallRefusal, which Guarded
// answers as TSR_BAD_ARGUMENT. cInvCode is not in the table and is refused here too, so the stock
// code comes in only through its own argument.
int FieldCode(const QString& name) {
    for (const Field& field : Fields())
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) return field.code;
    throw CallRefusal{TSR_BAD_ARGUMENT, QStringLiteral("不认识的字段'%1'").arg(name)};
}

void RequireRight(LoginSession& login, const char* authCode, const QString& refusal) {
    Assert(login.RequestRight(QString::fromLatin1(authCode), kRightAsk), refusal);
}

// The stock item's iid; refused when it does not exist.
qint64 StockIid(LoginSession& login, const QString& stockCode) {
    // The code is bound as a parameter, so a quote in it stays part of the value.
    auto rs = login.Connection().Query(
        QStringLiteral("SELECT iid FROM Inventory WHERE cInvCode = ?"), {stockCode});
    Assert(!rs->Eof(), QStringLiteral("存货'%1'不存在").arg(stockCode));
    return rs->Value(0).toLongLong();
}

// The record rights of the entry window: only the stock items and warehouses the user may
// write ("12,15"; "'01','03'"), all when none are given.
void CheckRecordRights(LoginSession& login, const ormalind::BarCodeData& data) {
    // Looked up before the rights are read, so an unknown stock item is refused even for a user
    // without restrictions. The rights name stock items by iid, not by code.
    const qint64 iid = StockIid(login, data.cInvCode);
    const QString stocks = login.RecordRights(QStringLiteral("inventory"), {}, QStringLiteral("W"));
    // A blank list means no restriction. Whole entries are compared: with "12,15", iid 15 passes
    // while iid 1 is refused.
    if (!stocks.trimmed().isEmpty())
        Assert(stocks.split(u',').contains(QString::number(iid)),
               QStringLiteral("您没有存货'%1'的权限").arg(data.cInvCode));
    const QString warehouses =
        login.RecordRights(QStringLiteral("warehouse"), {}, QStringLiteral("W"));
    // A barcode that names no warehouse is not held to the warehouse list.
    if (warehouses.trimmed().isEmpty() || data.cWhCode.isEmpty()) return;
    bool allowed = false;
    // Entries arrive quoted: "'01','03'" splits into '01' and '03', and dropping the quotes leaves
    // 01 and 03 to compare with the plain code.
    for (QString code : warehouses.split(u','))
        allowed = allowed || code.trimmed().remove(u'\'') == data.cWhCode;
    Assert(allowed, QStringLiteral("您没有仓库'%1'的权限").arg(data.cWhCode));
}

// The stock item's rule and assignment.
struct StockRule {
    std::shared_ptr<ormalind::RuleAssignment> assignment;
    std::shared_ptr<ormalind::BarCodeRule> rule;
};
StockRule RuleOfStock(tsr_account& a, const QString& stockCode) {
    // Called only for its refusal: without it an unknown stock item would be reported as one
    // without a rule.
    StockIid(*a.login, stockCode);
    StockRule found;
    found.assignment = a.root.GetRuleManager()->AssignmentOf(stockCode);
    Assert(found.assignment != nullptr, QStringLiteral("存货'%1'没有分配条码规则").arg(stockCode));
    found.rule = a.root.GetRuleManager()->LoadRule(found.assignment->ruleId);
    Assert(found.rule != nullptr,
           QStringLiteral("条码规则'%1'不存在").arg(found.assignment->ruleId));
    return found;
}

// Label sheets are painted: a host without a Qt application gets one without a display, kept
// for the life of the process.
void EnsureGuiApplication() {
    // The cast gives null both when there is no application and when there is one that is not
    // graphical; the next check tells the two apart.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Qt allows one application object per process, so a host's non-graphical one cannot be joined
    // by a second.
    Assert(QCoreApplication::instance() == nullptr,
           QStringLiteral("宿主的 Qt 应用程序不是图形程序，不能绘制标签"));
    // Has to be set before the application is constructed, because Qt picks its platform plugin
    // then. A platform the host has already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // QGuiApplication keeps references to argc and argv, so both must live as long as it does;
    // locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "tessarin";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    Q_UNUSED(application);
}

// Registers while the unique_ptr still owns the list, so that if the insertion throws, the list is
// freed and no handle gets out.
tsr_list* HandOutList(std::unique_ptr<tsr_list> list) {
    Register(list.get());
    return list.release();
}

}  // namespace

extern "C" {

tsr_status tsr_open(const char* location, const char* user_id, const char* login_date,
                    tsr_account** account) {
    return Guarded([&] {
        // The answer pointer is checked and cleared before anything else can fail, so a failed
        // open leaves the caller with null and not with a stale handle.
        RequireOut(account, "account");
        *account = nullptr;
        const QString where = TextArgument(location, "location").trimmed();
        const QString user = TextArgument(user_id, "user_id").trimmed();
        const QString dateText = TextArgument(login_date, "login_date", true).trimmed();
        // A missing or blank date means today. Text that is no calendar date, such as 2024-02-30,
        // gives an invalid QDate and is refused below.
        const QDate date =
            dateText.isEmpty() ? QDate::currentDate() : QDate::fromString(dateText, Qt::ISODate);
        if (!date.isValid())
            throw CallRefusal{
                TSR_BAD_ARGUMENT,
                QStringLiteral("登录日期'%1'不是 yyyy-mm-dd 格式的日期").arg(dateText)};
        auto opened = std::make_unique<tsr_account>();
        // The login comes first because the root is initialised with its connection and user name.
        // Until release, the unique_ptr frees the half-built account if any step throws.
        opened->login = std::make_unique<host::StandInLogin>(db::Connection::Open(where), user,
                                                             date, QString());
        opened->root.Init(date, opened->login->Connection(),
                          {opened->login->AccountInfo().UserName(), date,
                           QSysInfo::machineHostName(), QStringLiteral("C 接口")});
        // Registered only once it is fully initialised, so LiveAccount cannot accept an unfinished
        // account.
        Register(opened.get());
        *account = opened.release();
    });
}

tsr_status tsr_close(tsr_account* account) {
    return Guarded([&] {
        tsr_account& a = LiveAccount(account);
        // Taken out of the registry before the memory goes, so a later call with this pointer gets
        // TSR_BAD_HANDLE.
        Unregister(&a);
        // Members go in reverse order of declaration: the root is destroyed while the login whose
        // connection it was given still exists. Lists handed out earlier hold their own copies of
        // the texts and stay usable.
        delete &a;
    });
}

tsr_status tsr_list_rules(tsr_account* account, tsr_list** rules) {
    return Guarded([&] {
        tsr_account& a = LiveAccount(account);
        RequireOut(rules, "rules");
        *rules = nullptr;
        RequireRight(*a.login, "ST050101", QStringLiteral("您没有查询条码规则的权限."));
        auto list = std::make_unique<tsr_list>();
        // Columns must be complete before the first AddRow, which sizes each row by the number of
        // columns; the indexes 0 to 3 below rely on that.
        for (const char* name : {"ruleId", "ruleName", "barCodeType", "length"})
            list->AddColumn(QString::fromLatin1(name));
        for (const auto& rule : a.root.GetRuleManager()->ListRules()) {
            auto& row = list->AddRow();
            row[0] = rule->ruleId.toUtf8();
            row[1] = rule->ruleName.toUtf8();
            row[2] = rule->barCodeType.toUtf8();
            row[3] = QByteArray::number(rule->length);
        }
        *rules = HandOutList(std::move(list));
    });
}

// Arguments are decoded first, then the right to create barcodes, the record rights and the stock
// item's rule are checked, and only then is anything composed or stored. A refusal at any of these
// steps leaves the answer null.
tsr_status tsr_store_barcode(tsr_account* account, const char* stock_code, const char* const* names,
                             const char* const* values, int count, char** barcode) {
    return Guarded([&] {
        tsr_account& a = LiveAccount(account);
        RequireOut(barcode, "barcode");
        *barcode = nullptr;
        // Null arrays are accepted only with a count of 0, which stores a barcode from the stock
        // code alone.
        if (count < 0 || (count > 0 && (names == nullptr || values == nullptr)))
            throw CallRefusal{TSR_BAD_ARGUMENT, QStringLiteral("字段名和取值的个数不对")};
        ormalind::BarCodeData data;
        data.cInvCode = TextArgument(stock_code, "stock_code").trimmed();
        for (int i = 0; i < count; ++i)
            data.SetValueOf(FieldCode(TextArgument(names[i], "names")),
                            TextArgument(values[i], "values"));
        RequireRight(*a.login, "ST050302", QStringLiteral("您没有生成条码的权限."));
        CheckRecordRights(*a.login, data);
        const StockRule found = RuleOfStock(a, data.cInvCode);
        const auto manager = a.root.GetBarCodeSetManager();
        // The parts composed from the data and the rule are what CreateBarCode stores, so this
        // call has to come first.
        const auto parts = manager->ComposeParts(data, *found.rule);
        *barcode = HandedOut(manager->CreateBarCode(data, *parts, *found.assignment)->barCode);
    });
}

tsr_status tsr_decode_barcode(tsr_account* account, const char* stock_code, const char* barcode,
                              tsr_list** values) {
    return Guarded([&] {
        tsr_account& a = LiveAccount(account);
        RequireOut(values, "values");
        *values = nullptr;
        ormalind::BarCodeData data;
        data.cInvCode = TextArgument(stock_code, "stock_code").trimmed();
        // Unlike the stock code, the barcode is not trimmed: spaces at either end reach the
        // decoder as given.
        const QString text = TextArgument(barcode, "barcode");
        RequireRight(*a.login, "ST050301", QStringLiteral("您没有查询条码的权限."));
        const StockRule found = RuleOfStock(a, data.cInvCode);
        // Decoding writes its results into data, which so far holds only the stock code; the row
        // below is read back from it.
        a.root.GetBarCodeSetManager()->DecodeBarCode(text, *found.rule, data);
        auto list = std::make_unique<tsr_list>();
        list->AddColumn(QStringLiteral("cInvCode"));
        for (const Field& field : Fields()) list->AddColumn(field.name);
        auto& row = list->AddRow();
        row[0] = data.cInvCode.toUtf8();
        // Shifted by one because column 0 holds the stock code: cVenCode (k = 0) lands in column 1
        // and cFree10 (k = 18) in column 19.
        for (size_t k = 0; k < Fields().size(); ++k)
            row[k + 1] = data.ValueOf(Fields()[k].code).toUtf8();
        *values = HandOutList(std::move(list));
    });
}

tsr_status tsr_list_barcodes(tsr_account* account, const char* condition, tsr_list** barcodes) {
    return Guarded([&] {
        tsr_account& a = LiveAccount(account);
        RequireOut(barcodes, "barcodes");
        *barcodes = nullptr;
        const QString where = TextArgument(condition, "condition", true);
        RequireRight(*a.login, "ST050301", QStringLiteral("您没有查询条码的权限."));
        const auto table = a.root.GetBarCodeSetManager()->ListTable(where);
        auto list = std::make_unique<tsr_list>();
        // The columns follow the table ListTable returns, so a condition that matches nothing
        // still gives a list with column names and no rows.
        for (int f = 0; f < table.FieldCount(); ++f) list->AddColumn(table.FieldName(f));
        for (int r = 0; r < table.RowCount(); ++r) {
            auto& row = list->AddRow();
            for (int f = 0; f < table.FieldCount(); ++f) row[size_t(f)] = table.Text(r, f).toUtf8();
        }
        *barcodes = HandOutList(std::move(list));
    });
}

tsr_status tsr_write_labels(tsr_account* account, const char* condition, const char* pdf_path,
                            int* written) {
    return Guarded([&] {
        tsr_account& a = LiveAccount(account);
        // The count is optional. It is zeroed up front and set only after the labels are written,
        // so a failed call leaves 0.
        if (written != nullptr) *written = 0;
        const QString where = TextArgument(condition, "condition", true);
        const QString path = TextArgument(pdf_path, "pdf_path");
        RequireRight(*a.login, "ST050301", QStringLiteral("您没有查询条码的权限."));
        // Must precede the painting, and comes after the rights check so that a refused call does
        // not create an application in the host process.
        EnsureGuiApplication();
        const int labels = admin::WriteBarcodeLabels(a.root, where, path, {});
        if (written != nullptr) *written = labels;
    });
}
}
