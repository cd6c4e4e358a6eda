// 连续扫描 in the real barcode list: after F7 a scanner only types a barcode and Enter, barcode
// after barcode, and each is stored in its own row with the stock item its barcode names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include "db/Connection.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "ormalind/RuleManager.h"
#include "support/Backends.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/OwnRules.h"
#include "support/gui/ScanWindow.h"

namespace tessarin::test {
namespace {

constexpr int kScans = 200;

struct Scan {
    QString stored;  // the barcode as the rule writes it
    QString stockCode;
};

class ContinuousScanTest : public ::testing::TestWithParam<TestBackend>, public ScanWindow {
protected:
    ContinuousScanTest() : ScanWindow(GetParam()) {}

    // New barcodes of the demo's rule that starts with the stock code (its class and item
    // assignments alike: stored ones with a serial no barcode has yet), and of a rule that
    // ends with it, assigned here to an item of its own (which then no longer uses the demo's). The
    // demo's other rule with a stock code holds Chinese free values, which a keyboard-wedge scanner
    // does not type.
    std::vector<Scan> NewBarCodes() {
        const QStringList free = FreeStockItems(session);
        if (free.isEmpty()) return {};
        const QString ownItem = free.front();
        AssignOwnRule(session,
                      {QStringLiteral("SCANRUN"),
                       QStringLiteral("连续扫描测试"),
                       {{23, 7, {}, {}}, {1, 6, {}, {}}},
                       QStringLiteral("Code 128")},
                      ownItem);

        auto& rules = *root.GetRuleManager();
        const int serialLength = rules.LoadRule(QStringLiteral("DM01"))->Items.back()->length;
        std::vector<Scan> demo;
        for (auto stored = session.Connection().Query(
                 QStringLiteral("SELECT cBarCode, cInvCode FROM InventoryBarCodeSet WHERE "
                                "cRuleId = 'DM01' AND cInvCode <> ? ORDER BY cBarCode LIMIT 40"),
                 {ownItem});
             !stored->Eof(); stored->MoveNext())
            demo.push_back({stored->Value(0).toString(), stored->Value(1).toString()});
        EXPECT_FALSE(demo.empty());
        if (demo.empty()) return {};
        std::vector<Scan> scans;
        for (int i = 0; i < kScans; ++i) {
            const QString serial = QString::number(i + 1);
            if (i % 3 == 2) {
                scans.push_back({serial.rightJustified(7, u'0') + ownItem, ownItem});
                continue;
            }
            Scan s = demo[size_t(i) % demo.size()];
            s.stored = s.stored.left(s.stored.size() - serialLength) +
                       serial.rightJustified(serialLength - 1, u'0').prepend(u'9');
            scans.push_back(s);
        }
        return scans;
    }

    // The scanner: each barcode and Enter, 2 ms a key; blanks as space keys. A scanner set up
    // with a prefix and a suffix sends them around each barcode, before its Enter.
    static QByteArray ScannerScript(const std::vector<Scan>& scans, const QString& prefix = {},
                                    const QString& suffix = {}) {
        QByteArray script;
        for (const Scan& s : scans) {
            const QString text = prefix + s.stored.trimmed() + suffix;
            QString run;
            auto flush = [&] {
                if (!run.isEmpty()) script += "type --delay 2 " + run.toLatin1() + '\n';
                run.clear();
            };
            for (const QChar c : text) {
                if (c != u' ') {
                    run += c;
                    continue;
                }
                flush();
                script += "key --delay 2 space\n";
            }
            flush();
            script += "key --delay 2 Return\n";
        }
        return script;
    }
};
TESSARIN_INSTANTIATE_BACKENDS(ContinuousScanTest);

TEST_P(ContinuousScanTest, EveryScanIsStoredInItsOwnRowWithTheStockItemItsBarcodeNames) {
    const std::vector<Scan> scans = NewBarCodes();
    ASSERT_EQ(int(scans.size()), kScans);
    QStringList shown, items, states, notes;
    QString status;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QTest::keyClick(grid, Qt::Key_F7);

        TypeAsScanner(ScannerScript(scans));
        // Each scan's row, and the new one for the next scan.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return grid->Model().Rows() == before + kScans + 1 &&
                       grid->Model().TextMatrix(before + kScans - 1, kScanStateCol) == "1";
            },
            60000));
        const ShownRows rows = RowsOf(*grid, before, kScans);
        shown = rows.barCodes;
        items = rows.stockCodes;
        states = rows.states;
        notes = rows.notes;
        if (auto* label = qobject_cast<QLabel*>(list.WidgetOf(QStringLiteral("lblScanStatus"))))
            status = label->text();
        Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-continuous-scan"));
        auto answer = AnswerBoxIfAsked(QStringLiteral("否"));  // the new row, still blank
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });

    EXPECT_TRUE(status.startsWith(QStringLiteral("连续扫描：已保存200个，未保存0个")))
        << status.toStdString();
    ASSERT_EQ(shown.size(), kScans);
    for (int i = 0; i < kScans; ++i) {
        const Scan& s = scans[size_t(i)];
        EXPECT_EQ(shown[i], s.stored.trimmed()) << i;
        EXPECT_EQ(items[i], s.stockCode) << i;
        EXPECT_EQ(states[i], "1") << i << ' ' << notes[i].toStdString();
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"),
            {s.stored});
        EXPECT_FALSE(rs->Eof()) << "not stored: '" << s.stored.toStdString() << "'";
        if (!rs->Eof()) EXPECT_EQ(rs->Value(0).toString(), s.stockCode);
    }
}

// A scanner set up to send "@@" before each barcode and "#" after it: the marks are taken off
// before the barcode reaches its cell, and each scan is stored as its rule wrote it. A person
// who types the prefix's character into a cell keeps it.
TEST_P(ContinuousScanTest, AScannersPrefixAndSuffixAreTakenOffEveryScan) {
    constexpr int kMarkedScans = 40;
    std::vector<Scan> scans = NewBarCodes();
    ASSERT_GE(int(scans.size()), kMarkedScans);
    scans.resize(kMarkedScans);
    QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
    settings.setValue(QStringLiteral("Scanner/Prefix"), QStringLiteral("@@"));
    settings.setValue(QStringLiteral("Scanner/Suffix"), QStringLiteral("#"));
    settings.sync();
    QStringList shown, states;
    QString typedByHand;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QTest::keyClick(grid, Qt::Key_F7);
        TypeAsScanner(ScannerScript(scans, QStringLiteral("@@"), QStringLiteral("#")) +
                      "sleep 1\ntype --delay 150 @x\n");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return grid->Model().EditText() == QStringLiteral("@x"); }, 60000));
        typedByHand = grid->Model().EditText();
        const ShownRows rows = RowsOf(*grid, before, kMarkedScans);
        shown = rows.barCodes;
        states = rows.states;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        auto answer = AnswerBoxIfAsked(QStringLiteral("否"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    settings.remove(QStringLiteral("Scanner"));

    EXPECT_EQ(typedByHand, QStringLiteral("@x"));
    ASSERT_EQ(shown.size(), kMarkedScans);
    for (int i = 0; i < kMarkedScans; ++i) {
        const Scan& s = scans[size_t(i)];
        EXPECT_EQ(shown[i], s.stored.trimmed()) << i;
        EXPECT_EQ(states[i], "1") << i;
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"),
            {s.stored});
        EXPECT_FALSE(rs->Eof()) << "not stored exactly: '" << s.stored.toStdString() << "'";
    }
}

}  // namespace
}  // namespace tessarin::test
