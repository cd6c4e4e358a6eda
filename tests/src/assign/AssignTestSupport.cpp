/*
 * Fills a demo account with barcode rules, looks up stock codes to test with, and drives the rule
 * assignment window through a scripted user. Run opens the window through the component and hands
 * it to the test's script, while Seed and the two reading helpers go straight to the database,
 * past the window. Seed and Run depend on the login and the component that SetUp creates in its
 * last steps.
 */
#include "AssignTestSupport.h"

#include <QDate>

#include "assign/frmRuleAssignFilter.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "host/StandInImageLibrary.h"
#include "ormalind/RuleManager.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::test {

namespace {
const QDate kLoginDate(2024, 6, 15);

// Throws when no row is found, so missing demo data stops the set-up with the SQL in the message
// instead of leaving a test with a blank code.
QString FirstOf(db::Connection& c, const QString& sql, int field = 0) {
    auto rs = c.Query(sql);
    if (rs->Eof()) throw ComponentError(QStringLiteral("Test"), QStringLiteral("no row: ") + sql);
    return rs->Value(field).toString();
}

QString ButtonsName(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok:
            return QStringLiteral("Ok");
        case MsgButtons::YesNo:
            return QStringLiteral("YesNo");
        default:
            return QStringLiteral("other");
    }
}
}  // namespace

QStringList BoxesOf(const ScriptedUi& ui) {
    QStringList boxes;
    for (const auto& b : ui.Boxes())
        boxes << b.text + QStringLiteral(" [") + ButtonsName(b.buttons) + QStringLiteral("] ") +
                     b.title;
    return boxes;
}

QString OkBox(const QString& text) {
    return text + QStringLiteral(" [Ok] 条码管理");
}

void AssignWindowTest::SetUp() {
    BackendTest::SetUp();
    // The skip returns from SetUp, so component_ and seedLogin_ stay null; TearDown still runs and
    // only resets them.
    if (HasFatalFailure() || HasFailure()) GTEST_SKIP() << "no database";
    db::CreateDemoReferenceData(Db());
    const struct {
        const char16_t* id;
        const char16_t* name;
    } rules[] = {{u"R01", u"原材料条码"}, {u"R02", u"成品条码"}, {u"Q'1", u"O'Brien规则"}};
    for (const auto& r : rules) {
        const QString id = QString::fromUtf16(r.id);
        // Values are bound, so the apostrophes in Q'1 and O'Brien need no doubling here.
        Db().Execute(QStringLiteral("INSERT INTO BarCodeRule (ruleId, ruleName, barCodeType, "
                                    "length, remark) VALUES (?, ?, ?, ?, ?)"),
                     {id, QString::fromUtf16(r.name), QStringLiteral("自定义条码"), 6, QString()});
        Db().Execute(QStringLiteral("INSERT INTO BarCodeRuleItem (ruleId, itemNo, sourceType, "
                                    "start, length, relatedValue) VALUES (?, 1, 1, 1, 6, '')"),
                     {id});
    }
    // In use means no end date or one after 2024-06-15, the day in kLoginDate; the two have to
    // change together.
    const QString inUse = QStringLiteral(
        "SELECT cInvCode, cInvName FROM Inventory WHERE bBarCode = 1 AND (dEDate IS NULL OR "
        "dEDate = '' OR dEDate > '2024-06-15') ORDER BY cInvCode");
    item1 = FirstOf(Db(), inUse);
    item1Name = FirstOf(Db(), inUse, 1);
    // The ORDER BY fixes the sequence, so OFFSET 1 gives the row right after the one item1 came
    // from.
    item2 = FirstOf(Db(), inUse + QStringLiteral(" LIMIT 1 OFFSET 1"));
    discontinued =
        FirstOf(Db(), QStringLiteral("SELECT cInvCode FROM Inventory WHERE bBarCode = 1 AND "
                                     "dEDate = '2023-06-30' ORDER BY cInvCode"));
    const QString leaves = QStringLiteral(
        "SELECT cInvCCode, cInvCName FROM InventoryClass WHERE bInvCEnd = 1 ORDER BY cInvCCode");
    class1 = FirstOf(Db(), leaves);
    class1Name = FirstOf(Db(), leaves, 1);
    class2 = FirstOf(Db(), leaves + QStringLiteral(" LIMIT 1 OFFSET 1"));

    // Whatever the scripted ui reports as a failure becomes a failure of the running test.
    ui.SetFailureHandler([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    component_ = std::make_unique<TestComponent>(ui);
    seedLogin_ = LoginAs(db::demo::kUserDemo);
}

void AssignWindowTest::TearDown() {
    // The login was built on Db(), so it goes before the base class tears down.
    seedLogin_.reset();
    component_.reset();
    BackendTest::TearDown();
}

std::unique_ptr<host::StandInLogin> AssignWindowTest::LoginAs(const QString& user) {
    return std::make_unique<host::StandInLogin>(Db(), user, kLoginDate, Folder());
}

void AssignWindowTest::Run(const QString& user, const std::function<void(frmRuleAssign&)>& script) {
    auto login = LoginAs(user);
    Run(*login, script);
}

void AssignWindowTest::Run(LoginSession& login, const std::function<void(frmRuleAssign&)>& script) {
    // Without this flag, a window that did not open would let the test pass with none of the
    // script's checks made.
    bool ran = false;
    ui.OnShow<frmRuleAssign>([&](frmRuleAssign& w) {
        ran = true;
        script(w);
        if (w.IsShown()) w.Unload();
    });
    component_->ShowRuleAssignWindow(login);
    EXPECT_TRUE(ran);
}

QString AssignWindowTest::Seed(int kind, const QString& ruleId, const QString& code) {
    ormalind::ServiceRoot root;
    root.Init(seedLogin_->AccountInfo().LoginDate(), Db());
    auto a = ormalind::NewAssignment(kind);
    a->ruleId = ruleId;
    a->code = code;
    root.GetRuleManager()->InsertAssignment(*a);
    root.Terminate();
    // The id is read from the same object after InsertAssignment has had it.
    return a->id;
}

QString AssignWindowTest::StoredRuleOf(const QString& column, const QString& code) {
    // The column name is pasted into the SQL because a name cannot be bound, so pass literals
    // only; the code is bound. Just the first matching row is read.
    auto rs = Db().Query(
        QStringLiteral("SELECT ruleId FROM RuleAssign WHERE ") + column + QStringLiteral(" = ?"),
        {code});
    return rs->Eof() ? QString() : rs->Value(0).toString();
}

int AssignWindowTest::AssignmentCount() {
    return CountRows(Db(), QStringLiteral("SELECT assignId FROM RuleAssign"));
}

}  // namespace tessarin::test
