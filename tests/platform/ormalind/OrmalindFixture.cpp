/*
 * Prepares the database that the barcode tests share and gives them short helpers. SetUp fills the
 * tables with plain SQL and then starts root_ on the same connection; TearDown ends them in the
 * opposite order. The helpers build on each other: MakeRule makes a rule in memory, CreateRule
 * stores it, Assign ties it to a code, and Create composes and stores a barcode under that
 * assignment. Tests rely on the exact codes seeded here, such as A001, so changing them affects
 * tests in other files.
 */
#include "OrmalindFixture.h"

#include "db/Connection.h"

namespace tessarin::ormalind::test {

void OrmalindDbTest::SetUp() {
    BackendTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // seeding would go on with a connection that may not be there.
    if (HasFatalFailure()) return;
    // Rows that others refer to come first: classes and units before stock items, the warehouse
    // before its position. The stock items cover an end date that is null, empty, 2024-06-15 and
    // one day later, and shelf lives including 0. The codes O'B and V'2 hold an apostrophe, which
    // exposes SQL text put together without escaping.
    const QStringList seed = {
        QStringLiteral("INSERT INTO InventoryClass (cInvCCode, cInvCName) VALUES ('01', '原材料'), "
                       "('02', '成品')"),
        QStringLiteral(
            "INSERT INTO ComputationGroup (cGroupCode, cGroupName) VALUES ('G1', '个数')"),
        QStringLiteral(
            "INSERT INTO ComputationUnit (cComunitCode, cComUnitName, cGroupCode) VALUES "
            "('PCS', '个', 'G1'), ('BOX', '箱', 'G1')"),
        QStringLiteral(
            "INSERT INTO Inventory (iid, cInvCode, cInvName, cInvStd, cInvCCode, cGroupCode,"
            " cComunitCode, bBarCode, dEDate, iMassDate) VALUES "
            "(1, 'A001', '螺栓', 'M8', '01', 'G1', 'PCS', 1, NULL, 365), "
            "(2, 'A002', '螺母', 'M8', '01', 'G1', 'PCS', 1, '2024-06-15', 180), "
            "(3, 'B001', '齿轮箱', 'GX', '02', 'G1', 'BOX', 1, '', 0), "
            "(4, 'O''B', '奥布莱恩', 'X', '02', 'G1', 'PCS', 1, '2024-06-16', 30)"),
        QStringLiteral(
            "INSERT INTO Warehouse (cWhCode, cWhName, bWhPos) VALUES ('W1', '一号库', 1), "
            "('W2', '二号库', 0)"),
        QStringLiteral(
            "INSERT INTO Position (cPosCode, cPosName, cWhCode) VALUES ('P1', '货位一', 'W1')"),
        QStringLiteral(
            "INSERT INTO Vendor (cVenCode, cVenName) VALUES ('V1', '一供'), ('V''2', '二供')"),
        QStringLiteral(
            "INSERT INTO UserDefine (cID, cValue) VALUES ('1', '红'), ('1', '蓝'), ('2', 'XL')"),
        QStringLiteral("UPDATE UserDefineSet SET cCaption = '颜色' WHERE cID = '1'"),
    };
    for (const QString& sql : seed) Db().Execute(sql);
    // The services start only after the seed rows are in, so whatever they read at the start
    // already includes them.
    root_.Init(kWorkDate, Db());
}

void OrmalindDbTest::TearDown() {
    root_.Terminate();  // before the connection closes
    BackendTest::TearDown();
}

// The rule is not stored; tests may still change it before creating it, or compare it with a
// loaded copy.
std::shared_ptr<BarCodeRule> OrmalindDbTest::MakeRule(const QString& id,
                                                      const std::vector<ItemShape>& items,
                                                      const QString& type) {
    auto rule = Rules().NewRule();
    rule->ruleId = id;
    rule->ruleName = QStringLiteral("规则") + id;
    rule->barCodeType = type;
    for (const ItemShape& shape : items) {
        auto item = rule->NewItem(shape.code);
        item->length = shape.length;
        item->relatedValue = shape.related;
    }
    // Numbers and total length are set once all items are in. For DatedSerialItems the length is
    // 4+8+3 = 15.
    rule->RenumberItems();
    rule->length = rule->itemsLength();
    return rule;
}

std::shared_ptr<BarCodeRule> OrmalindDbTest::CreateRule(const QString& id,
                                                        const std::vector<ItemShape>& items) {
    auto rule = MakeRule(id, items);
    Rules().CreateRule(*rule);
    // Returns the rule as loaded from the database, not the object built above.
    return Rules().LoadRule(id);
}

// Returns the same object that was inserted, ready to be passed to Create.
std::shared_ptr<RuleAssignment> OrmalindDbTest::Assign(const QString& ruleId, int kind,
                                                       const QString& code) {
    auto a = NewAssignment(kind);
    a->ruleId = ruleId;
    a->code = code;
    Rules().InsertAssignment(*a);
    return a;
}

// The data is taken by value, so a test can change one field of its own copy and call again. The
// rule is loaded anew on each call, and a refusal while composing or creating passes through to
// the test.
std::shared_ptr<BarCodeSet> OrmalindDbTest::Create(const RuleAssignment& assignment,
                                                   BarCodeData data) {
    const auto rule = Rules().LoadRule(assignment.ruleId);
    const auto parts = BarCodes().ComposeParts(data, *rule, nullptr);
    return BarCodes().CreateBarCode(data, *parts, assignment);
}

// The barcode is bound as a parameter, so a text with an apostrophe needs no escaping.
void OrmalindDbTest::MarkUsed(const QString& storedText) {
    Db().Execute(QStringLiteral("INSERT INTO BarCodeUsage (cBarCode, cVouchType, cVouchCode, dDate)"
                                " VALUES (?, '01', 'RK0001', '2024-06-15')"),
                 {storedText});
}

// Three items of 4, 8 and 3 characters, with the date written as yyyymmdd; no application
// identifiers are involved.
std::vector<ItemShape> DatedSerialItems() {
    return {{1, 4, {}}, {8, 8, QStringLiteral("yyyymmdd")}, {23, 3, {}}};
}

}  // namespace tessarin::ormalind::test
