/*
 * Checks how barcode rules and their assignments to stock items and classes are stored, changed,
 * looked up and refused, on the databases the fixture is instantiated for. A rule has to exist
 * before an assignment can name it, and a barcode is composed from an assignment, so the tests
 * build in that order and take things down in reverse. Refusals are compared by their whole
 * description through RefusalOf, so rewording a message breaks a test here. Several refusals are
 * followed by a fresh read that shows the stored rows are as before.
 */
#include <gtest/gtest.h>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

using OrmalindRules = OrmalindDbTest;
TESSARIN_INSTANTIATE_BACKENDS(OrmalindRules);

// Sets the two values that the stock code and date items of DatedSerialItems read; the other
// fields keep their defaults.
BarCodeData Stock(const QString& code, const QString& date = QStringLiteral("2024-06-01")) {
    BarCodeData d;
    d.cInvCode = code;
    d.dMDate = date;
    return d;
}

TEST_P(OrmalindRules, CreatedRuleLoadsWithItemsStartsAndNames) {
    CreateRule(QStringLiteral("R2"), {{2, 3, {}}, {5, 4, {}}});
    auto rule = CreateRule(QStringLiteral("R1"), DatedSerialItems());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->ruleName, QStringLiteral("规则R1"));
    EXPECT_EQ(rule->length, 15);
    ASSERT_EQ(rule->Items.size(), 3u);
    // Starts count from 1: the code fills 1 to 4, the date 5 to 12, and the serial begins at 1 + 4
    // + 8 = 13.
    EXPECT_EQ(rule->Items[1]->start, 5);
    EXPECT_EQ(rule->Items[2]->start, 13);
    EXPECT_EQ(rule->Items[2]->sourceName, QStringLiteral("流水号"));
    EXPECT_EQ(rule->ruleText(), QStringLiteral("存货编码(4)+生产日期[yyyymmdd](8)+流水号(3)"));
    EXPECT_EQ(Rules().LoadRule(QStringLiteral("nope")), nullptr);

    // R2 was created first, so finding R1 in front shows that the list does not follow the order
    // of creation.
    const auto all = Rules().ListRules();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->ruleId, QStringLiteral("R1"));
    EXPECT_EQ(all[1]->Items.size(), 2u);
    EXPECT_EQ(Rules().ListRules(QStringLiteral("BarCodeRule.ruleName LIKE '%R2'")).size(), 1u);
}

TEST_P(OrmalindRules, RulesThatCannotWorkAreRefused) {
    CreateRule(QStringLiteral("R1"), DatedSerialItems());
    struct Case {
        std::shared_ptr<BarCodeRule> rule;
        QString refusal;
    };
    // Each of these rules breaks one requirement. Here the items add up to 4 + 8 + 3 = 15, so a
    // stated length of 16 contradicts them.
    auto shortItems = MakeRule(QStringLiteral("R2"), DatedSerialItems());
    shortItems->length = 16;
    auto ean = MakeRule(QStringLiteral("R3"), DatedSerialItems(), QStringLiteral("EAN-13"));
    auto badDate = MakeRule(QStringLiteral("R4"), {{8, 6, QStringLiteral("yyyymmdd")}});
    // A single blank counts as an empty id.
    auto noId = MakeRule(QStringLiteral(" "), DatedSerialItems());
    const Case cases[] = {
        {MakeRule(QStringLiteral("R1"), DatedSerialItems()), QStringLiteral("规则'R1'已经存在")},
        {shortItems, QStringLiteral("规则'R2'各项长度之和15与条码长度16不符")},
        {ean, QStringLiteral("条码类型'EAN-13'的长度必须是13")},
        {badDate, QStringLiteral("第1项'生产日期'的日期格式'yyyymmdd'需要长度8，而不是6")},
        {noId, QStringLiteral("规则编号不能为空")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalOf([&] { Rules().CreateRule(*c.rule); }), c.refusal);
    // R1 from the start of the test is still the sole rule, so no refused rule was left behind.
    EXPECT_EQ(Rules().ListRules().size(), 1u);
}

TEST_P(OrmalindRules, UpdateReplacesItemsButNotOfARuleThatBarcodesUse) {
    auto rule = CreateRule(QStringLiteral("R1"), DatedSerialItems());
    // The manual item takes over the place and the length 3 of the removed serial, so the items
    // still add up to 15.
    rule->Items.pop_back();
    rule->NewItem(12)->length = 3;
    rule->Items.back()->relatedValue = QStringLiteral("X");
    rule->remark = QStringLiteral("手工");
    Rules().UpdateRule(*rule);
    auto stored = Rules().LoadRule(QStringLiteral("R1"));
    ASSERT_EQ(stored->Items.size(), 3u);
    EXPECT_EQ(stored->Items[2]->sourceType, 12);
    EXPECT_EQ(stored->remark, QStringLiteral("手工"));

    // A stored barcode is what locks the items; until here the rule could be changed freely.
    const auto a = Assign(QStringLiteral("R1"), RuleAssignment::kItem, QStringLiteral("A001"));
    Create(*a, Stock(QStringLiteral("A001")));
    stored->ruleName = QStringLiteral("新名");
    Rules().UpdateRule(*stored);  // name only: allowed
    // Cutting one item to 2 and adding one of 1 keeps the sum at 15, so the refusal comes from the
    // rule being in use and not from a length mismatch. The message shows the new name, not the
    // id.
    stored->Items[2]->length = 2;
    stored->NewItem(24)->length = 1;
    EXPECT_EQ(RefusalOf([&] { Rules().UpdateRule(*stored); }),
              QStringLiteral("规则\"新名\"已被条码使用，不能修改规则项信息。"));
    EXPECT_EQ(Rules().LoadRule(QStringLiteral("R1"))->Items.size(), 3u);
}

TEST_P(OrmalindRules, DeleteIsRefusedWhileBarcodesOrAssignmentsUseTheRule) {
    CreateRule(QStringLiteral("R1"), DatedSerialItems());
    const auto a = Assign(QStringLiteral("R1"), RuleAssignment::kItem, QStringLiteral("A001"));
    // An assignment alone does not make a rule used in the sense of IsRuleUsed, which asks about
    // barcodes, yet it is enough to stop the deletion.
    EXPECT_FALSE(Rules().IsRuleUsed(QStringLiteral("R1")));
    EXPECT_EQ(RefusalOf([&] { Rules().DeleteRule(QStringLiteral("R1")); }),
              QStringLiteral("规则'R1'已被规则分配使用，不能删除"));
    // The assignment is still there, but the message now speaks of barcodes: that reason is
    // reported ahead of the assignment.
    const auto set = Create(*a, Stock(QStringLiteral("A001")));
    EXPECT_TRUE(Rules().IsRuleUsed(QStringLiteral("R1")));
    EXPECT_EQ(RefusalOf([&] { Rules().DeleteRule(QStringLiteral("R1")); }),
              QStringLiteral("规则'R1'已被条码使用，不能删除"));

    // Both obstacles have to go before the rule can. The rule's items must disappear with it,
    // which the row count below checks directly in the table.
    BarCodes().Delete(set->barCode);
    Rules().DeleteAssignment(a->id);
    Rules().DeleteRule(QStringLiteral("R1"));
    EXPECT_EQ(Rules().LoadRule(QStringLiteral("R1")), nullptr);
    EXPECT_EQ(tessarin::test::CountRows(Db(), QStringLiteral("SELECT * FROM BarCodeRuleItem")), 0);
    EXPECT_EQ(RefusalOf([&] { Rules().DeleteRule(QStringLiteral("R1")); }),
              QStringLiteral("规则'R1'不存在"));
}

TEST_P(OrmalindRules, OneAssignmentPerItemAndClassAndTheItemsOwnComesFirst) {
    CreateRule(QStringLiteral("R1"), DatedSerialItems());
    CreateRule(QStringLiteral("R2"), {{1, 4, {}}, {23, 4, {}}});
    const auto byClass = Assign(QStringLiteral("R1"), RuleAssignment::kClass, QStringLiteral("01"));
    const auto own = Assign(QStringLiteral("R2"), RuleAssignment::kItem, QStringLiteral("A002"));
    EXPECT_FALSE(byClass->id.isEmpty());
    EXPECT_NE(byClass->id, own->id);
    EXPECT_EQ(byClass->name, QStringLiteral("原材料"));
    EXPECT_EQ(own->ruleName, QStringLiteral("规则R2"));

    // A second assignment is refused whether it names the same rule, as here, or a different one,
    // as for the class below.
    EXPECT_EQ(RefusalOf([&] {
                  Assign(QStringLiteral("R2"), RuleAssignment::kItem, QStringLiteral("A002"));
              }),
              QStringLiteral("存货'A002'已经分配了条码规则"));
    EXPECT_EQ(RefusalOf([&] {
                  Assign(QStringLiteral("R2"), RuleAssignment::kClass, QStringLiteral("01"));
              }),
              QStringLiteral("存货分类'01'已经分配了条码规则"));
    EXPECT_EQ(RefusalOf([&] {
                  Assign(QStringLiteral("R9"), RuleAssignment::kItem, QStringLiteral("A001"));
              }),
              QStringLiteral("条码规则'R9'不存在"));
    EXPECT_EQ(RefusalOf([&] {
                  Assign(QStringLiteral("R1"), RuleAssignment::kItem, QStringLiteral("Z9"));
              }),
              QStringLiteral("存货'Z9'不存在"));

    EXPECT_EQ(Rules().AssignmentOf(QStringLiteral("A002"))->id, own->id);
    // A001 has no assignment of its own, so the lookup falls back to that of its class and returns
    // the class assignment itself, with IsItem() false. B001 has neither, which gives null and no
    // error.
    const auto inherited = Rules().AssignmentOf(QStringLiteral("A001"));
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->id, byClass->id);
    EXPECT_FALSE(inherited->IsItem());
    EXPECT_EQ(Rules().AssignmentOf(QStringLiteral("B001")), nullptr);

    // Moving the item's own assignment to the other rule, then removing it.
    own->ruleId = QStringLiteral("R1");
    Rules().UpdateAssignment(*own);
    EXPECT_EQ(Rules().AssignmentOf(QStringLiteral("A002"))->ruleId, QStringLiteral("R1"));
    // With its own assignment gone, A002 falls back to the one of class 01 that it had overridden.
    Rules().DeleteAssignment(own->id);
    EXPECT_EQ(Rules().AssignmentOf(QStringLiteral("A002"))->id, byClass->id);
}

TEST_P(OrmalindRules, AssignmentConditionsFindTypedApostrophesLiterally) {
    CreateRule(QStringLiteral("R1"), DatedSerialItems());
    Assign(QStringLiteral("R1"), RuleAssignment::kItem, QStringLiteral("O'B"));
    Assign(QStringLiteral("R1"), RuleAssignment::kItem, QStringLiteral("A001"));
    // The condition is SQL text, so the apostrophe of O'B is doubled inside the literal. It must
    // match the one code with an apostrophe and not end the literal early.
    const auto found = Rules().ListAssignments(QStringLiteral("(RuleAssign.invId LIKE 'O''B')"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->code, QStringLiteral("O'B"));
    EXPECT_EQ(found[0]->name, QStringLiteral("奥布莱恩"));
    EXPECT_EQ(Rules().ListAssignments().size(), 2u);
    // This text would close the condition and begin a second statement. It is refused as a whole,
    // and the count after it shows that both assignments are still stored.
    EXPECT_EQ(RefusalOf([&] {
                  Rules().ListAssignments(QStringLiteral("1=1); DELETE FROM RuleAssign; --"));
              }),
              QStringLiteral("查询条件'1=1); DELETE FROM RuleAssign; --'不正确"));
    EXPECT_EQ(Rules().ListAssignments().size(), 2u);
}

}  // namespace
}  // namespace tessarin::ormalind::test
