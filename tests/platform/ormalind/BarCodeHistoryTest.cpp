/*
 * Drives the barcode services through creating, editing, retiring, printing and deleting, and
 * checks the trail of events this leaves in BarCodeHistory. The fixture signs in one clerk and
 * assigns a dated rule to item A001; the tests then act through BarCodes() and read back with
 * AllEvents, HistoryOf or VerifyHistory. VerifyHistory checks the chain that links a barcode's
 * events, and Tamper gets past the table's triggers so that a damaged chain can be made. Event
 * numbers follow the order of calls, and several expectations rely on that.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <atomic>
#include <thread>

#include "OrmalindFixture.h"
#include "RefusalOf.h"
#include "db/Connection.h"
#include "db/ServerAdministrator.h"
#include "ormalind/BarCodeHistory.h"
#include "support/QtPrinters.h"

namespace tessarin::ormalind::test {
namespace {

// The events read back are compared with these four values, so root_ must be initialised with this
// actor before the first change.
const HistoryActor kClerk{QStringLiteral("张三"), kWorkDate, QStringLiteral("仓库一号机"),
                          QStringLiteral("frmInventoryBarCode")};

class BarCodeHistoryTest : public OrmalindDbTest {
protected:
    void SetUp() override {
        OrmalindDbTest::SetUp();
        if (HasFatalFailure()) return;
        root_.Init(kWorkDate, Db(), kClerk);
        CreateRule(QStringLiteral("RD"), DatedSerialItems());
        dated_ = Assign(QStringLiteral("RD"), RuleAssignment::kItem, QStringLiteral("A001"));
    }

    // The item is A001, the one dated_ is assigned to; a blank date suits a typed barcode, which
    // carries its date in its text.
    BarCodeData Values(const QString& made, const QString& vendor = {}) const {
        BarCodeData d;
        d.cInvCode = QStringLiteral("A001");
        d.dMDate = made;
        d.cVenCode = vendor;
        return d;
    }
    std::shared_ptr<BarCodeParts> Parts(const BarCodeData& d) {
        return BarCodes().ComposeParts(d, *Rules().LoadRule(QStringLiteral("RD")), nullptr);
    }
    // The history of an edited barcode may carry events under its former text, so those whose text
    // differs from t are left out: the creation then counts once, under its first text. The sort
    // brings the events of the different texts back into the order of their numbers.
    std::vector<HistoryEvent> AllEvents() {
        std::vector<HistoryEvent> events;
        auto rs =
            Db().Query(QStringLiteral("SELECT iEventId, cBarCode FROM BarCodeHistory"
                                      " ORDER BY iEventId"));
        QStringList texts;
        for (; !rs->Eof(); rs->MoveNext()) texts << rs->Value(1).toString();
        texts.removeDuplicates();
        for (const QString& t : texts)
            for (const HistoryEvent& e : BarCodeHistory::EventsOf(Db(), t))
                if (e.barCode == t) events.push_back(e);
        std::sort(events.begin(), events.end(),
                  [](const HistoryEvent& a, const HistoryEvent& b) { return a.id < b.id; });
        return events;
    }
    int EventCount() {
        return tessarin::test::CountRows(Db(), QStringLiteral("SELECT 1 FROM BarCodeHistory"));
    }
    // A change only the server's administrator could make: past the database's refusal.
    void Tamper(const QString& sql) {
        if (IsPostgreSQL()) {
            db::ServerAdministrator admin(tessarin::test::ServerAdminLocation(ServerDatabase()));
            // The triggers are off just while the statement runs: a later change to the table
            // meets them again.
            admin.Execute(QStringLiteral("ALTER TABLE BarCodeHistory DISABLE TRIGGER USER"));
            admin.Execute(sql);
            admin.Execute(QStringLiteral("ALTER TABLE BarCodeHistory ENABLE TRIGGER USER"));
            return;
        }
        // The triggers stay dropped for the rest of the test; IF EXISTS lets a second call pass.
        Db().Execute(QStringLiteral("DROP TRIGGER IF EXISTS tr_BarCodeHistory_no_update"));
        Db().Execute(QStringLiteral("DROP TRIGGER IF EXISTS tr_BarCodeHistory_no_delete"));
        Db().Execute(sql);
    }

    std::shared_ptr<RuleAssignment> dated_;
};
TESSARIN_INSTANTIATE_BACKENDS(BarCodeHistoryTest);

struct Expected {
    HistoryAction action;
    QString barCode;
    // Filled for an edit, one line for each changed field, and empty for the other actions
    // expected here.
    QString changes;
};

// Every way a barcode is made or changed leaves exactly its event, naming the clerk, the login
// date, the workstation and the window, and an edit lists its values as the user sees them.
TEST_P(BarCodeHistoryTest, EachActionLeavesExactlyItsEventWithItsActorAndValues) {
    // A text is the item code, the production date and a three-digit serial: A001, 20240601, 001.
    const QString first = QStringLiteral("A00120240601001");
    const QString edited = QStringLiteral("A00120240602001");
    const QString typed = QStringLiteral("A00120240601005");
    BarCodes().CreateBarCode(Values("2024-06-01", "V1"), *Parts(Values("2024-06-01")), *dated_);
    BarCodes().CreateFromParts(*Rules().LoadRule("RD")->SplitBarCode(typed), Values({}), *dated_);
    // Two are asked for and 2024-06-03 has no barcode yet, so the serials are 001 and 002.
    BarCodes().CreateBarCodes(Values("2024-06-03"), *Parts(Values("2024-06-03")), *dated_, 2);
    // The vendor code holds a quote, and the event lists vendors by name, so V1 to V'2 reads 一供 →
    // 二供.
    BarCodeData changed = Values("2024-06-02", "V'2");
    changed.cBatch = QStringLiteral("B7");
    BarCodes().ModifyBarCode(first, changed, *Parts(changed), *dated_);
    BarCodes().Abandon(edited);
    BarCodes().Abandon(edited);  // already retired: nothing changes
    BarCodes().Reuse(edited);
    BarCodes().RecordEvents(HistoryAction::LabelPrint, QStringList{typed});
    BarCodes().RecordEvents(HistoryAction::Pick, QStringList{typed});
    BarCodes().Delete(QStringLiteral("A00120240603002"));
    // Without parts the store generates the text and notes a bulk creation, 20240604 with serial
    // 001; with parts it keeps the given text, serial 009, and notes an import.
    root_.GetBatchStore()->Store(
        {{dated_->id, Values("2024-06-04"), std::nullopt},
         {dated_->id, Values({}), *Rules().LoadRule("RD")->SplitBarCode("A00120240605009")}});

    const std::vector<Expected> expected = {
        {HistoryAction::CreateByEntry, first, {}},
        {HistoryAction::CreateInList, typed, {}},
        {HistoryAction::CreateInBulk, "A00120240603001", {}},
        {HistoryAction::CreateInBulk, "A00120240603002", {}},
        {HistoryAction::Edit, edited,
         QStringLiteral("条形码：A00120240601001 → A00120240602001\n供应商：一供 → 二供\n"
                        "批号：（空） → B7\n生产日期：2024-06-01 → 2024-06-02")},
        {HistoryAction::Retire, edited, {}},
        {HistoryAction::Reuse, edited, {}},
        {HistoryAction::LabelPrint, typed, {}},
        {HistoryAction::Pick, typed, {}},
        {HistoryAction::Delete, "A00120240603002", {}},
        {HistoryAction::CreateInBulk, "A00120240604001", {}},
        {HistoryAction::CreateByImport, "A00120240605009", {}},
    };
    const auto events = AllEvents();
    // The loop below indexes both lists, so unequal sizes must end the test here.
    ASSERT_EQ(events.size(), expected.size());
    // The fixed width and the UTC mark make the times sort as text, which the comparison of
    // neighbours below relies on.
    const QRegularExpression utcTime(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const HistoryEvent& e = events[i];
        EXPECT_EQ(e.action, expected[i].action);
        EXPECT_EQ(e.barCode, expected[i].barCode);
        EXPECT_EQ(e.changes, expected[i].changes);
        EXPECT_EQ(e.stockCode, QStringLiteral("A001"));
        EXPECT_EQ(e.user, kClerk.user);
        EXPECT_EQ(e.loginDate, QStringLiteral("2024-06-15"));
        EXPECT_EQ(e.workstation, kClerk.workstation);
        EXPECT_EQ(e.window, kClerk.window);
        EXPECT_TRUE(utcTime.match(e.changedAt).hasMatch()) << e.changedAt.toStdString();
        if (i > 0) EXPECT_LE(events[i - 1].changedAt, e.changedAt);
    }
    // The edit, fifth in order, names the text it replaced; the history below reaches the creation
    // under that text.
    EXPECT_EQ(events[4].formerBarCode, first);

    // The edited barcode's history, newest first, goes back through the text it had; a
    // deleted barcode keeps its history.
    QStringList actions;
    for (const HistoryEvent& e : BarCodes().HistoryOf(edited))
        actions << HistoryActionName(e.action) + u' ' + e.barCode;
    EXPECT_EQ(actions,
              (QStringList{"重用 " + edited, "封存 " + edited, "修改 " + edited, "录入 " + first}));
    // Its creation and its deletion.
    EXPECT_EQ(BarCodes().HistoryOf("A00120240603002").size(), 2u);
    EXPECT_FALSE(VerifyHistory(Db()).broken);
}

// A change refused, or rolled back with the caller's transaction, leaves no event.
TEST_P(BarCodeHistoryTest, ARefusedOrRolledBackChangeLeavesNoEvent) {
    const auto stored = Create(*dated_, Values("2024-06-01"));
    const QString used = Create(*dated_, Values("2024-06-01"))->barCode;
    MarkUsed(used);
    // Counted after the two creations, so each refused call must leave exactly this number.
    const int before = EventCount();
    const auto rule = Rules().LoadRule("RD");
    // In order: an existing barcode created again, a creation with vendor V9, deletion and edit of
    // a used barcode, an unknown barcode, and a transaction that takes four recorded actions and
    // then throws.
    const std::vector<std::function<void()>> refused = {
        [&] {
            BarCodes().CreateFromParts(*rule->SplitBarCode(stored->barCode), Values({}), *dated_);
        },
        [&] {
            BarCodes().CreateBarCode(Values("2024-06-01", "V9"), *Parts(Values("2024-06-01")),
                                     *dated_);
        },
        [&] { BarCodes().Delete(used); },
        [&] {
            BarCodes().ModifyBarCode(used, Values("2024-06-09"), *Parts(Values("2024-06-09")),
                                     *dated_);
        },
        [&] { BarCodes().Abandon(QStringLiteral("NOPE")); },
        [&] {
            Db().Transaction([&] {
                Create(*dated_, Values("2024-06-07"));
                BarCodes().Abandon(stored->barCode);
                BarCodes().RecordEvents(HistoryAction::Pick, QStringList{stored->barCode});
                BarCodes().Delete(stored->barCode);
                throw ComponentError(QStringLiteral("Test"), QStringLiteral("回滚"));
            });
        },
    };
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(RefusalOf(refused[i]), QStringLiteral("<none>"));
        EXPECT_EQ(EventCount(), before);
    }
    // The rolled-back transaction had deleted this barcode, so it must be back.
    EXPECT_TRUE(BarCodes().Load(stored->barCode));
    EXPECT_FALSE(VerifyHistory(Db()).broken);
}

// The database itself refuses to change or remove an event, whatever the statement. On
// PostgreSQL the account's own login may not even drop or alter the table, nor give its
// triggers away: it does not own the history.
TEST_P(BarCodeHistoryTest, TheDatabaseRefusesToChangeOrRemoveAnEvent) {
    Create(*dated_, Values("2024-06-01"));
    QStringList statements = {QStringLiteral("UPDATE BarCodeHistory SET cUser = '李四'"),
                              QStringLiteral("DELETE FROM BarCodeHistory")};
    if (IsPostgreSQL())
        statements << QStringLiteral("TRUNCATE BarCodeHistory")
                   << QStringLiteral("DROP TABLE BarCodeHistory")
                   << QStringLiteral("ALTER TABLE BarCodeHistory DISABLE TRIGGER USER")
                   << QStringLiteral("ALTER TABLE BarCodeHistory ADD COLUMN cNote TEXT")
                   << QStringLiteral("ALTER TABLE BarCodeHistory RENAME TO OldHistory")
                   << QStringLiteral("DROP FUNCTION tessarin_history_refused() CASCADE")
                   << QStringLiteral("DROP SCHEMA public CASCADE");
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NE(RefusalOf([&] { Db().Execute(sql); }), QStringLiteral("<none>"));
    }
    // A single event with the clerk's name shows that neither the DELETE nor the UPDATE took
    // effect.
    const auto events = AllEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].user, kClerk.user);
}

// A changed byte in an event, or an event taken out of a barcode's chain, is found, and the
// first such event by its number is the one reported, however many events a read takes (a
// barcode's events split between reads).
TEST_P(BarCodeHistoryTest, AChangedByteOrAMissingEventIsFoundByItsChain) {
    // Two barcodes make two chains: 1, 3, 4, 5 for the first and 2 alone for the second.
    const QString text = Create(*dated_, Values("2024-06-01"))->barCode;  // event 1
    Create(*dated_, Values("2024-06-02"));                                // event 2
    BarCodes().Abandon(text);                                             // event 3
    BarCodes().Reuse(text);                                               // event 4
    BarCodes().Abandon(text);                                             // event 5
    // Pages of 1, 2 and 3 cut the first chain at different places; 10000 takes the five events in
    // one read.
    constexpr int kPageSizes[] = {1, 2, 3, 10000};
    for (const int page : kPageSizes) {
        const HistoryCheck check = VerifyHistory(Db(), {}, page);
        EXPECT_EQ(check.events, 5) << page;
        EXPECT_FALSE(check.broken) << page;
    }

    Tamper(QStringLiteral("DELETE FROM BarCodeHistory WHERE iEventId = 3"));
    for (const int page : kPageSizes) {
        const HistoryCheck check = VerifyHistory(Db(), {}, page);
        EXPECT_EQ(check.events, 4) << page;
        ASSERT_TRUE(check.broken) << page;
        // Event 4 followed 3, so with 3 gone it is the first whose link fits nothing; 5 still fits
        // 4.
        EXPECT_EQ(check.broken->event.id, 4) << page;
        EXPECT_EQ(check.broken->reason, QStringLiteral("与条码的上一事件接不上"));
    }

    Tamper(
        QStringLiteral("UPDATE BarCodeHistory SET cWorkstation = '仓库二号机' WHERE iEventId = 2"));
    for (const int page : kPageSizes) {
        const HistoryCheck check = VerifyHistory(Db(), {}, page);
        ASSERT_TRUE(check.broken) << page;
        // Now both chains are broken, at 4 by the missing link and at 2 by its content; the lower
        // number is reported although it was damaged later.
        EXPECT_EQ(check.broken->event.id, 2) << page;
        EXPECT_EQ(check.broken->reason, QStringLiteral("内容与其校验值不符"));
    }
}

// Writers on connections of their own that record events of the same barcode at once each
// chain to the event before theirs: none forks the chain.
TEST_P(BarCodeHistoryTest, ConcurrentWritersOfOneBarcodeKeepItsChainWhole) {
    constexpr int kWriters = 4;
    constexpr int kEventsEach = 25;
    const QString text = Create(*dated_, Values("2024-06-01"))->barCode;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            try {
                // Each thread has a connection and a service root of its own, so the writers meet
                // only in the database.
                auto connection = OpenSecondConnection();
                ServiceRoot root;
                root.Init(kWorkDate, *connection,
                          {QStringLiteral("用户%1").arg(w), kWorkDate, {}, {}});
                for (int i = 0; i < kEventsEach; ++i)
                    root.GetBarCodeSetManager()->RecordEvents(
                        i % 2 ? HistoryAction::Pick : HistoryAction::LabelPrint, QStringList{text});
            } catch (const ComponentError&) {
                // An exception that left the thread's function would end the whole program, so it
                // is counted and checked after the join.
                ++failures;
            }
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    const HistoryCheck check = VerifyHistory(Db());
    // The creation and 4 times 25 recorded events: 101.
    EXPECT_EQ(check.events, 1 + kWriters * kEventsEach);
    // The streamed reason is evaluated only when the check fails, and then broken holds a value.
    EXPECT_FALSE(check.broken) << check.broken->reason.toStdString();
}

}  // namespace
}  // namespace tessarin::ormalind::test
