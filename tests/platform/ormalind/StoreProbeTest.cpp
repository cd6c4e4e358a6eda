#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "OrmalindFixture.h"
#include "db/Connection.h"

namespace tessarin::ormalind::test {
namespace {

constexpr int kWriters = 4;
constexpr int kStoresEach = 40;
constexpr int kLeastChanges = 24;

// Four writers store barcodes of one stock item on connections of their own while another
// connection keeps changing what a store reads: the stock item's name, the constant segment of
// the two rules, which of them the assignment points to, and whether a vendor exists. Right
// after each change, inside its transaction and with new barcode rows held off, it counts the
// rows that carry the value it replaced; no row with that value may come after.
class StoreProbe : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        // Their constants never meet: RK counts them from 10, RJ from 50.
        for (const QString& id : {QStringLiteral("RK"), QStringLiteral("RJ")})
            CreateRule(id, {{11, 2, id == u"RK" ? QStringLiteral("10") : QStringLiteral("50")},
                            {1, 4, {}},
                            {23, 4, {}}});
        assignment_ = Assign(QStringLiteral("RK"), RuleAssignment::kItem, QStringLiteral("A001"));
        Db().Execute(
            QStringLiteral("INSERT INTO Vendor (cVenCode, cVenName) VALUES ('V3', '三供')"));
    }

    // Counts the rows that carry a value, after a change in the same transaction: on PostgreSQL
    // with a lock that lets no new row commit until the change has (SQLite's write transaction
    // holds off every other writer already).
    int ChangeAndCount(db::Connection& c, const QString& change, const QVariantList& values,
                       const QString& carrying, const QVariantList& carried) {
        int count = 0;
        c.Transaction([&] {
            c.Execute(change, values);
            if (IsPostgreSQL())
                c.Execute(QStringLiteral("LOCK TABLE InventoryBarCodeSet IN SHARE MODE"));
            count = c.Query(QStringLiteral("SELECT count(*) FROM InventoryBarCodeSet WHERE ") +
                                carrying,
                            carried)
                        ->Value(0)
                        .toInt();
        });
        return count;
    }

    std::shared_ptr<RuleAssignment> assignment_;
};
TESSARIN_INSTANTIATE_BACKENDS(StoreProbe);

TEST_P(StoreProbe, EveryStoredRowCarriesWhatWasCurrentWhenItCommitted) {
    std::vector<std::unique_ptr<db::Connection>> connections;
    for (int w = 0; w < kWriters; ++w) connections.push_back(OpenSecondConnection());
    auto changer = OpenSecondConnection();

    std::mutex mutex;
    QStringList refusals;  // of stores that should have succeeded
    int vendorRefusals = 0;
    std::atomic<int> writing{kWriters};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            ServiceRoot root;
            root.Init(kWorkDate, *connections[w]);
            for (int n = 0; n < kStoresEach; ++n) {
                BarCodeData data;
                data.cInvCode = QStringLiteral("A001");
                // Every fourth store names the vendor that comes and goes.
                const bool comingAndGoing = n % 4 == 3;
                data.cVenCode = comingAndGoing ? QStringLiteral("V3") : QStringLiteral("V1");
                try {
                    root.GetBarCodeSetManager()->CreateBarCode(data, BarCodeParts(), *assignment_);
                } catch (const ComponentError& e) {
                    std::lock_guard lock(mutex);
                    if (comingAndGoing && e.Description() == QStringLiteral("供应商'V3'不存在"))
                        ++vendorRefusals;
                    else
                        refusals << e.Description();
                }
            }
            root.Terminate();
            --writing;
        });

    // What each replaced value was carried by when it stopped being current.
    QStringList late;  // rows that came with a value after it was replaced
    std::map<QString, int> retiredNames;
    std::map<QString, int> retiredConstants;  // rule + constant
    std::map<QString, int> retiredRules;      // of the assignment
    int vendorRows = -1;                      // while the vendor is gone
    QString name = QStringLiteral("螺栓");
    std::map<QString, int> constants = {{QStringLiteral("RK"), 10}, {QStringLiteral("RJ"), 50}};
    QString rule = QStringLiteral("RK");
    std::mt19937 random(28);
    int changes = 0;
    QString changeFailure;
    try {
        for (; writing > 0 || changes < kLeastChanges; ++changes) {
            switch (random() % 4) {
                case 0: {
                    const QString next = QStringLiteral("螺栓%1").arg(changes);
                    retiredNames[name] = ChangeAndCount(
                        *changer,
                        QStringLiteral("UPDATE Inventory SET cInvName = ? WHERE cInvCode = 'A001'"),
                        {next}, QStringLiteral("cInvCode = 'A001' AND cInvName = ?"), {name});
                    name = next;
                    break;
                }
                case 1: {
                    const QString r = random() % 2 ? QStringLiteral("RK") : QStringLiteral("RJ");
                    const QString old = QString::number(constants[r]);
                    if (constants[r] % 50 == 49) break;
                    const QString next = QString::number(++constants[r]);
                    retiredConstants[r + old] = ChangeAndCount(
                        *changer,
                        QStringLiteral("UPDATE BarCodeRuleItem SET relatedValue = ?"
                                       " WHERE ruleId = ? AND sourceType = 11"),
                        {next, r}, QStringLiteral("cRuleId = ? AND substr(cBarCode, 1, 2) = ?"),
                        {r, old});
                    break;
                }
                case 2: {
                    const QString next =
                        rule == u"RK" ? QStringLiteral("RJ") : QStringLiteral("RK");
                    // The rule comes back: nothing was stored under it while it was away.
                    if (retiredRules.count(next) &&
                        ChangeAndCount(*changer, QStringLiteral("SELECT 1"), {},
                                       QStringLiteral("cAssignId = ? AND cRuleId = ?"),
                                       {assignment_->id, next}) != retiredRules[next])
                        late << QStringLiteral("规则") + next;
                    const int now = ChangeAndCount(
                        *changer,
                        QStringLiteral("UPDATE RuleAssign SET ruleId = ? WHERE assignId = ?"),
                        {next, assignment_->id}, QStringLiteral("cAssignId = ? AND cRuleId = ?"),
                        {assignment_->id, rule});
                    retiredRules[rule] = now;
                    retiredRules.erase(next);
                    rule = next;
                    break;
                }
                default: {
                    const QString carrying = QStringLiteral("cVenCode = 'V3'");
                    if (vendorRows < 0) {
                        vendorRows = ChangeAndCount(
                            *changer, QStringLiteral("DELETE FROM Vendor WHERE cVenCode = 'V3'"),
                            {}, carrying, {});
                    } else {
                        if (ChangeAndCount(*changer,
                                           QStringLiteral("INSERT INTO Vendor (cVenCode, cVenName)"
                                                          " VALUES ('V3', '三供')"),
                                           {}, carrying, {}) != vendorRows)
                            late << QStringLiteral("供应商V3");
                        vendorRows = -1;
                    }
                }
            }
        }
    } catch (const ComponentError& e) {
        changeFailure = e.Description();
    }
    for (auto& t : writers) t.join();
    ASSERT_EQ(changeFailure, QString());

    const auto carried = [&](const QString& where, const QVariantList& values) {
        return Db()
            .Query(QStringLiteral("SELECT count(*) FROM InventoryBarCodeSet WHERE ") + where,
                   values)
            ->Value(0)
            .toInt();
    };
    for (const auto& [old, count] : retiredNames)
        if (carried(QStringLiteral("cInvCode = 'A001' AND cInvName = ?"), {old}) != count)
            late << QStringLiteral("名称") + old;
    for (const auto& [key, count] : retiredConstants)
        if (carried(QStringLiteral("cRuleId = ? AND substr(cBarCode, 1, 2) = ?"),
                    {key.left(2), key.mid(2)}) != count)
            late << QStringLiteral("固定值") + key;
    for (const auto& [r, count] : retiredRules)
        if (carried(QStringLiteral("cAssignId = ? AND cRuleId = ?"), {assignment_->id, r}) != count)
            late << QStringLiteral("规则") + r;
    if (vendorRows >= 0 && carried(QStringLiteral("cVenCode = 'V3'"), {}) != vendorRows)
        late << QStringLiteral("供应商V3");

    EXPECT_EQ(late, QStringList());
    EXPECT_EQ(refusals, QStringList());
    EXPECT_EQ(carried(QStringLiteral("1 = 1"), {}) + vendorRefusals, kWriters * kStoresEach);
    EXPECT_GE(changes, kLeastChanges);
}

}  // namespace
}  // namespace tessarin::ormalind::test
