// Scanning into the barcode list with a Chinese input method running and active: fcitx5 with
// its pinyin engine, started by the test on the test's display. A keyboard-wedge scanner types
// into the barcode cells as a keyboard does, and pinyin would turn its letters into candidates;
// the cells take no input method, so every scan arrives as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTest>

#include "db/Connection.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/OwnRules.h"
#include "support/gui/ScanWindow.h"

namespace tessarin::test {
namespace {

constexpr int kScans = 1000;

// fcitx5 on the test's display with pinyin as the input method of its one group, active in
// every new input field, on the session bus the test program started.
class Fcitx5 {
public:
    Fcitx5() {
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/fcitx5");
        QDir().mkpath(folder);
        Write(folder + QStringLiteral("/profile"),
              "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
              "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
              "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n");
        Write(folder + QStringLiteral("/config"),
              "[Behavior]\nActiveByDefault=True\nShareInputState=All\n");
        // Only what a desktop with an X display and Qt programs uses.
        daemon_.start(QStringLiteral("fcitx5"),
                      {QStringLiteral("--replace"),
                       QStringLiteral("--disable=xim,wayland,waylandim,ibusfrontend,"
                                      "fcitx4frontend,kimpanel,notificationitem,notifications")});
    }
    ~Fcitx5() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    bool Started() { return daemon_.waitForStarted(); }
    // Whether it has taken its name on the bus, asked without starting another through D-Bus.
    static bool OnTheBus() {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.fcitx.Fcitx5")});
        return ask.waitForFinished(10000) && ask.readAllStandardOutput().contains("true");
    }
    // The input method of the field that has the focus, as fcitx5 tells it.
    static QString CurrentInputMethod() {
        QProcess ask;
        ask.start(QStringLiteral("fcitx5-remote"), {QStringLiteral("-n")});
        ask.waitForFinished(10000);
        return QString::fromUtf8(ask.readAllStandardOutput()).trimmed();
    }
    bool Running() const { return daemon_.state() == QProcess::Running; }

private:
    static void Write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text);
    }
    QProcess daemon_;
};

struct Scan {
    QString barCode;
    int millisecondsPerKey;
};

// Scans of two rules whose constants are pinyin syllables: "nihao" after a serial and before
// the stock code, "zhong" after the stock code. Most come 1 to 3 ms a key, every 25th at
// 20 or 50 ms a key.
std::vector<Scan> Series(const QString& first, const QString& second) {
    std::vector<Scan> series;
    for (int i = 0; i < kScans; ++i) {
        const int delay = i % 50 == 0 ? 50 : i % 50 == 25 ? 20 : 1 + i % 3;
        const QString serial = QString::number(i + 1);
        series.push_back({i % 2 == 0 ? serial.rightJustified(7, u'0') + "nihao" + first
                                     : second + "zhong" + serial.rightJustified(6, u'0'),
                          delay});
    }
    return series;
}

QByteArray ScannerScript(const std::vector<Scan>& series) {
    QByteArray script;
    for (const Scan& s : series) {
        const QByteArray delay = "--delay " + QByteArray::number(s.millisecondsPerKey) + ' ';
        script += "type " + delay + s.barCode.toLatin1() + "\nkey " + delay + "Return\n";
    }
    return script;
}

// Types through the X server into the line edit and answers what it then holds.
QString TypedInto(QLineEdit& edit, const QByteArray& keys) {
    edit.clear();
    edit.activateWindow();
    edit.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit; }));
    QProcess typist;
    typist.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                             QStringLiteral("60"), QString::fromLatin1(keys)});
    EXPECT_TRUE(typist.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
    QTest::qWaitFor([&] { return typist.state() == QProcess::NotRunning; }, 30000);
    QTest::qWait(200);  // what the input method commits comes back over the bus
    return edit.text();
}

TEST(PinyinScanTest, AThousandScansWithPinyinActiveAreStoredExactlyAsScanned) {
    ScanWindow window;
    DemoSession& session = window.session;
    const QStringList items = FreeStockItems(session, 2);
    ASSERT_EQ(items.size(), 2);
    AssignOwnRule(
        session,
        {QStringLiteral("PINYIN1"),
         QStringLiteral("拼音扫描测试"),
         {{23, 7, {}, {}}, {11, 5, QStringLiteral("nihao"), {}}, {1, int(items[0].size()), {}, {}}},
         QStringLiteral("Code 128")},
        items[0]);
    AssignOwnRule(
        session,
        {QStringLiteral("PINYIN2"),
         QStringLiteral("拼音扫描测试"),
         {{1, int(items[1].size()), {}, {}}, {11, 5, QStringLiteral("zhong"), {}}, {23, 6, {}, {}}},
         QStringLiteral("Code 128")},
        items[1]);
    const std::vector<Scan> series = Series(items[0], items[1]);

    Fcitx5 fcitx5;
    ASSERT_TRUE(fcitx5.Started()) << "fcitx5 (scripts/install-deps.sh)";
    ASSERT_TRUE(QTest::qWaitFor([] { return Fcitx5::OnTheBus(); }, 30000));

    // The input method is on: pinyin in a field that takes it turns "nihao " into 你好.
    QLineEdit probe;
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    QString converted;
    for (int attempt = 0; attempt < 20 && converted != QStringLiteral("你好"); ++attempt)
        converted = TypedInto(probe, "nihao ");  // the first keys may come before it connects
    EXPECT_EQ(converted, QStringLiteral("你好"));
    EXPECT_EQ(Fcitx5::CurrentInputMethod(), QStringLiteral("pinyin"));
    probe.hide();

    QStringList shown, states;
    window.InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QTest::keyClick(grid, Qt::Key_F7);
        TypeAsScanner(ScannerScript(series));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return grid->Model().Rows() >= before + kScans + 1 &&
                       grid->Model().TextMatrix(before + kScans - 1, kScanStateCol) == "1";
            },
            30000));
        const ShownRows rows = ScanWindow::RowsOf(*grid, before, grid->Model().Rows() - 1 - before);
        shown = rows.barCodes;
        states = rows.states;
        auto answer = AnswerBoxIfAsked(QStringLiteral("否"));  // the new row, still blank
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    EXPECT_TRUE(fcitx5.Running());

    ASSERT_EQ(shown.size(), kScans) << "scans split or merged:\n"
                                    << shown.join(u'\n').toStdString();
    QSet<QString> stored;
    for (auto rs = session.Connection().Query(QStringLiteral(
             "SELECT cBarCode FROM InventoryBarCodeSet WHERE cRuleId IN ('PINYIN1', 'PINYIN2')"));
         !rs->Eof(); rs->MoveNext())
        stored.insert(rs->Value(0).toString());
    EXPECT_EQ(stored.size(), kScans);
    for (int i = 0; i < kScans; ++i) {
        const QString& barCode = series[size_t(i)].barCode;
        EXPECT_EQ(shown[i], barCode) << i << ": changed";
        EXPECT_EQ(states[i], "1") << i;
        EXPECT_TRUE(stored.contains(barCode)) << "not stored exactly: " << barCode.toStdString();
    }
}

}  // namespace
}  // namespace tessarin::test
