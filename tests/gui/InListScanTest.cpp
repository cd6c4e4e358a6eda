// Barcodes entered in the barcode list's grid in the real window. A handheld scanner is a
// keyboard that types a whole barcode and Enter within milliseconds: xdotool types through the
// X server, a few milliseconds a key, 增加, the barcode, Enter, the stock code, Enter, 保存,
// barcode after barcode, and every one must be stored exactly as scanned. Closing on a row
// still being entered asks first.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "db/Connection.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/OwnRules.h"
#include "support/gui/ScanWindow.h"

namespace tessarin::test {
namespace {

constexpr int kScans = 100;
constexpr int kQueuedScans = 20;
constexpr int kMillisecondsPerKey = 3;

struct ScannedBarCode {
    QString typed;   // what the scanner sends
    QString stored;  // the barcode as stored; empty for one that is refused
    QString stockCode;
};

class InListScanTest : public ::testing::Test, public ScanWindow {
protected:
    void SetUp() override {
        // Two stock items without an assignment of their own: one gets a rule that starts with
        // its code in 8 places (blanks before the code), the other one that starts with a
        // zero-padded serial.
        const QStringList items = FreeStockItems(session, 2);
        ASSERT_EQ(items.size(), 2);
        padded = items[0];
        zeros = items[1];
        AssignOwnRule(session,
                      {QStringLiteral("SCANPAD"),
                       QStringLiteral("扫描枪测试"),
                       {{1, 8, {}, {}}, {8, 8, QStringLiteral("yyyymmdd"), {}}, {23, 4, {}, {}}}},
                      padded);
        AssignOwnRule(session,
                      {QStringLiteral("SCANZERO"),
                       QStringLiteral("扫描枪测试"),
                       {{23, 6, {}, {}}, {1, 6, {}, {}}}},
                      zeros);
    }
    int Stored() { return CountStored({QStringLiteral("SCANPAD"), QStringLiteral("SCANZERO")}); }

    // Barcodes of both rules in turn; every other padded one is scanned with its blanks.
    std::vector<ScannedBarCode> Series(int count) const {
        std::vector<ScannedBarCode> series;
        for (int i = 1; i <= count; ++i) {
            const QString serial = QString::number(i).rightJustified(4, u'0');
            if (i % 2 == 1) {
                const QString full = padded.rightJustified(8, u' ') + "20240601" + serial;
                series.push_back({i % 4 == 1 ? full : full.trimmed(), full, padded});
            } else {
                const QString full = "00" + serial + zeros;
                series.push_back({full, full, zeros});
            }
        }
        return series;
    }

    // One xdotool script for the whole series: blanks as space keys, the rest typed.
    static QByteArray ScannerScript(const std::vector<ScannedBarCode>& series,
                                    int millisecondsPerKey = kMillisecondsPerKey) {
        const QByteArray delay = "--delay " + QByteArray::number(millisecondsPerKey) + ' ';
        QByteArray script;
        for (const ScannedBarCode& b : series) {
            script += "key " + delay + "F5\n";
            const int blanks = int(b.typed.size() - QString(b.typed).remove(u' ').size());
            for (int i = 0; i < blanks; ++i) script += "key " + delay + "space\n";
            script += "type " + delay + b.typed.trimmed().toLatin1() + '\n';
            script += "key " + delay + "Return\n";
            script += "type " + delay + b.stockCode.toLatin1() + '\n';
            script += "key " + delay + "Return F6\n";
        }
        return script;
    }

    // The scanner types a barcode that a box refuses; `meanwhile` (an xdotool script) is typed
    // while the box is open, and then the user clicks the box away. True when the box was still
    // open by then.
    static bool TypedBehindABox(const ScannedBarCode& refused, const QByteArray& meanwhile) {
        QProcess scanner, behind;
        int stage = 0;
        bool stayedOpen = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (stage == 0 && box && scanner.state() == QProcess::NotRunning) {
                behind.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
                behind.write(meanwhile);
                behind.closeWriteChannel();
                stage = 1;
            } else if (stage == 1 && behind.state() == QProcess::NotRunning) {
                stayedOpen = box != nullptr;
                if (box)
                    QTest::mouseClick(static_cast<QWidget*>(box->buttons().constFirst()),
                                      Qt::LeftButton);
                stage = 2;
            }
        });
        user.start(100);
        scanner.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        EXPECT_TRUE(scanner.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
        scanner.write(ScannerScript({refused}, 2));
        scanner.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return stage == 2; }, 60000));
        EXPECT_EQ(behind.exitCode(), 0) << behind.readAllStandardError().toStdString();
        return stayedOpen;
    }

    QString padded, zeros;
};

// How the list meets the keys: taking them as they come, or finding a whole burst queued
// (the scanner typed while the list was busy).
enum class Arrival { AsTyped, Queued };

class InListScanArrival : public InListScanTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(InListScanArrival, EveryScannedBarcodeIsStoredExactly) {
    const auto series = Series(GetParam() == Arrival::AsTyped ? kScans : kQueuedScans);
    const int scans = int(series.size());
    QStringList shown, states;
    bool finished = false;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QProcess scanner;
        scanner.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        ASSERT_TRUE(scanner.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
        scanner.write(ScannerScript(series));
        scanner.closeWriteChannel();
        if (GetParam() == Arrival::Queued)
            EXPECT_TRUE(scanner.waitForFinished(120000));  // the list takes no key meanwhile
        else
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return scanner.state() == QProcess::NotRunning; }, 120000));
        EXPECT_EQ(scanner.exitCode(), 0) << scanner.readAllStandardError().toStdString();
        finished = QTest::qWaitFor(
            [&] { return Stored() == scans && grid->Model().Rows() == before + scans; }, 30000);
        const ShownRows rows = RowsOf(*grid, before);
        shown = rows.barCodes;
        states = rows.states;
        if (GetParam() == Arrival::AsTyped)
            Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-scanned"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });

    EXPECT_TRUE(finished);
    EXPECT_EQ(Stored(), scans);
    ASSERT_EQ(shown.size(), scans);
    for (int i = 0; i < scans; ++i) {
        const ScannedBarCode& b = series[size_t(i)];
        EXPECT_EQ(shown[i], b.stored.trimmed()) << i;
        EXPECT_EQ(states[i], QStringLiteral("1")) << i;
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"),
            {b.stored});
        ASSERT_FALSE(rs->Eof()) << "not stored exactly: '" << b.stored.toStdString() << "'";
        EXPECT_EQ(rs->Value(0).toString(), b.stockCode);
    }
}

TEST_F(InListScanTest, ClosingOnARowStillBeingEnteredAsksAndYesStoresIt) {
    const QString barCode = "00" + QStringLiteral("0777") + zeros;
    QString question;
    bool asked = false;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QTest::keyClick(grid, Qt::Key_F5);
        TypeText(grid, barCode);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        TypeText(grid, zeros);  // the stock code still in its cell's edit
        AnswerBox(QStringLiteral("是"), &question);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        asked = true;
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(question, QStringLiteral("条形码设置已经修改，是否需要保存？"));
    auto rs = session.Connection().Query(
        QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"), {barCode});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(0).toString(), zeros);
}

// 200 scans without a pause, 10 of them refused (too short for the rule, a stock code that
// does not exist, a serial that is not a number): the box of each refusal takes none of the
// scanned keys; the scans that came while it was open are entered after the user closed it,
// each into its own row, and the refused ones stay in theirs with their message.
TEST_F(InListScanTest, ScansThatComeWhileARefusalIsShownWaitForItAndEachGetsItsOwnRow) {
    constexpr int kRunScans = 200;
    auto series = Series(kRunScans);
    std::vector<bool> refused(series.size(), false);
    for (int i = 7, kind = 0; i < kRunScans; i += 20, ++kind) {
        ScannedBarCode& b = series[size_t(i)];
        refused[size_t(i)] = true;
        const QString serial = QString::number(i).rightJustified(4, u'0');
        if (kind % 3 == 0) b = {padded + "2024", {}, padded};
        if (kind % 3 == 1) b = {"00" + serial + zeros, {}, QStringLiteral("NOSUCH")};
        if (kind % 3 == 2) b = {"0A" + serial + zeros, {}, zeros};
    }
    int good = 0;
    for (const bool r : refused) good += r ? 0 : 1;
    QStringList shown, states, notes, boxTexts;
    bool scanning = true;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        // The user looks up once the scanner is done and closes each box with a click.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (scanning || !box) return;
            boxTexts << box->text();
            QTest::mouseClick(static_cast<QWidget*>(box->buttons().constFirst()), Qt::LeftButton);
        });
        user.start(100);

        QProcess scanner;
        // The boxes open inside this wait: the scanner's end is seen from within them.
        QObject::connect(&scanner, &QProcess::finished, [&] { scanning = false; });
        scanner.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        ASSERT_TRUE(scanner.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
        scanner.write(ScannerScript(series, 2));
        scanner.closeWriteChannel();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return scanner.state() == QProcess::NotRunning; }, 300000));
        EXPECT_EQ(scanner.exitCode(), 0) << scanner.readAllStandardError().toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return Stored() == good && grid->Model().Rows() == before + kRunScans &&
                       !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            },
            60000));
        user.stop();
        const ShownRows rows = RowsOf(*grid, before);
        shown = rows.barCodes;
        states = rows.states;
        notes = rows.notes;
        Screenshot(&list, QStringLiteral("frmInventoryBarCodeList-refusals-while-scanning"));
        AnswerBox(QStringLiteral("否"));  // closing: the refused rows are dropped knowingly
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });

    EXPECT_EQ(Stored(), good);
    EXPECT_EQ(boxTexts.size(), kRunScans - good) << boxTexts.join(u'\n').toStdString();
    ASSERT_EQ(shown.size(), kRunScans);
    for (int i = 0; i < kRunScans; ++i) {
        const ScannedBarCode& b = series[size_t(i)];
        EXPECT_EQ(shown[i], b.typed.trimmed()) << i << ": not lost, merged or changed";
        EXPECT_EQ(states[i], refused[size_t(i)] ? "0" : "1") << i;
        EXPECT_EQ(notes[i].isEmpty(), !refused[size_t(i)]) << i << notes[i].toStdString();
        if (refused[size_t(i)]) continue;
        auto rs = session.Connection().Query(
            QStringLiteral("SELECT cInvCode FROM InventoryBarCodeSet WHERE cBarCode = ?"),
            {b.stored});
        ASSERT_FALSE(rs->Eof()) << "not stored exactly: '" << b.stored.toStdString() << "'";
        EXPECT_EQ(rs->Value(0).toString(), b.stockCode);
    }
}

// Another program holds the account file's write lock: the store says that it waits (the
// list behind keeps painting), a scan typed meanwhile waits too, the user gives up, the row
// stays pending with its message, and once the lock is gone the scan typed meanwhile is
// stored in its own row.
TEST_F(InListScanTest, AStoreWaitingForALockShowsItHoldsTheScansMeanwhileAndCanBeGivenUp) {
    const ScannedBarCode first{"00" + QStringLiteral("0901") + zeros, {}, zeros};
    const ScannedBarCode second{"00" + QStringLiteral("0902") + zeros, {}, zeros};
    QProcess holder;  // the other user
    holder.start(QStringLiteral("sqlite3"), {session.Connection().Location()});
    ASSERT_TRUE(holder.waitForStarted()) << "sqlite3 (scripts/install-deps.sh)";
    auto say = [&](const QByteArray& sql, const QByteArray& answer) {
        holder.write(sql + "\nSELECT '" + answer + "';\n");
        QByteArray out;
        while (!out.contains(answer) && holder.waitForReadyRead(20000)) out += holder.readAll();
        return out.contains(answer);
    };
    ASSERT_TRUE(say("BEGIN IMMEDIATE;", "held"));

    QString waitText, boxText;
    QStringList states, notes, shown;
    bool paintedWhileWaiting = false;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QProcess scanner, meanwhile;
        int stage = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QProgressDialog* wait = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "LockWait" && w->isVisible())
                    wait = qobject_cast<QProgressDialog*>(w);
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (stage == 0 && wait) {
                waitText = wait->labelText();
                paintedWhileWaiting = !list.grab().isNull();
                meanwhile.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
                meanwhile.write(ScannerScript({second}, 2));
                meanwhile.closeWriteChannel();
                stage = 1;
            } else if (stage == 1 && wait && meanwhile.state() == QProcess::NotRunning) {
                for (QPushButton* b : wait->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("取消等待"))
                        QTest::mouseClick(b, Qt::LeftButton);
                stage = 2;
            } else if (stage == 2 && box) {
                boxText = box->text();
                EXPECT_TRUE(say("ROLLBACK;", "free"));
                QTest::mouseClick(static_cast<QWidget*>(box->buttons().constFirst()),
                                  Qt::LeftButton);
                stage = 3;
            }
        });
        user.start(100);
        scanner.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        ASSERT_TRUE(scanner.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
        scanner.write(ScannerScript({first}, 2));
        scanner.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return stage == 3 && grid->Model().Rows() == before + 2 &&
                       grid->Model().TextMatrix(before + 1, kScanStateCol) == "1";
            },
            60000));
        user.stop();
        const ShownRows rows = RowsOf(*grid, before);
        shown = rows.barCodes;
        states = rows.states;
        notes = rows.notes;
        AnswerBox(QStringLiteral("否"));  // closing: the row given up is dropped knowingly
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    holder.closeWriteChannel();
    holder.waitForFinished(20000);

    EXPECT_TRUE(waitText.contains(QStringLiteral("正在等待"))) << waitText.toStdString();
    EXPECT_TRUE(paintedWhileWaiting);
    EXPECT_TRUE(boxText.contains(first.typed)) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(QStringLiteral("保存已取消"))) << boxText.toStdString();
    EXPECT_EQ(shown, (QStringList{first.typed, second.typed}));
    EXPECT_EQ(states, (QStringList{"0", "1"}));
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0], boxText);
    EXPECT_EQ(notes[1], QString());
    EXPECT_EQ(Stored(), 1);
}

// What a widget answers an input method that asks whether it takes input, as fcitx5 asks.
bool TakesInputMethod(QWidget& widget) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(&widget, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// The fields a scanner types into take no input method while they have the focus: the
// barcode cell of a row being entered and the find dialog's text. The stock-code cell, typed
// by hand and searched by name, keeps it.
TEST_F(InListScanTest, ScanFieldsTakeNoInputMethod) {
    bool barCodeCell = true, stockCell = false, findText = true;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QTest::keyClick(grid, Qt::Key_F5);
        TypeText(grid, QStringLiteral("0"));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), QStringLiteral("cellEditor"));
        barCodeCell = editor->testAttribute(Qt::WA_InputMethodEnabled) || TakesInputMethod(*editor);
        EXPECT_TRUE(editor->inputMethodHints() & Qt::ImhLatinOnly);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        TypeText(grid, QStringLiteral("0"));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        stockCell = QApplication::focusWidget()->testAttribute(Qt::WA_InputMethodEnabled);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(grid, Qt::Key_Delete);
        ClickCell(grid, 1, kScanBarCodeCol);
        WhenFormShown(QStringLiteral("frmLocator"), [&](gui::FormView& dialog) {
            auto* value = qobject_cast<QComboBox*>(dialog.WidgetOf(QStringLiteral("cmbValue")));
            ASSERT_NE(value, nullptr);
            ASSERT_NE(value->lineEdit(), nullptr);
            findText = value->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled) ||
                       TakesInputMethod(*value->lineEdit());
            QTest::keyClick(value, Qt::Key_Escape);
        });
        QTest::keyClick(grid, Qt::Key_F3, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    EXPECT_FALSE(barCodeCell);
    EXPECT_TRUE(stockCell);
    EXPECT_FALSE(findText);
}

// The GS separator of a GS1 scan, typed by the scanner as Ctrl+] or as the character set up
// in its place, is kept in the barcode cell's text.
TEST_F(InListScanTest, TheGsSeparatorOfAScanIsKeptInTheBarcodeCell) {
    QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
    settings.setValue(QStringLiteral("Scanner/GS Substitute"), QStringLiteral("|"));
    settings.sync();
    QString typed;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        TypeAsScanner(
            "key --delay 2 F5\ntype --delay 2 0106901234567892\n"
            "key --delay 2 ctrl+bracketright\ntype --delay 2 10B7|21X\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->Model().EditText().endsWith("21X"); }));
        typed = grid->Model().EditText();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(grid, Qt::Key_Delete);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    settings.remove(QStringLiteral("Scanner/GS Substitute"));
    EXPECT_EQ(typed, QStringLiteral("0106901234567892\u001D10B7\u001D21X"));
}

// A person's key answers the box a scan opened: Enter pressed by hand, well after the scan,
// closes it, and the scan that came while it was open is entered after it.
TEST_F(InListScanTest, APersonsEnterAnswersTheBoxOfARefusedScanAndTheNextScanGoesOn) {
    const std::vector<ScannedBarCode> series = {
        {"00" + QStringLiteral("0801") + zeros, {}, QStringLiteral("NOSUCH")},
        {"00" + QStringLiteral("0802") + zeros, "00" + QStringLiteral("0802") + zeros, zeros},
    };
    int boxes = 0;
    QStringList states;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        QProcess scanner, person;
        bool scanned = false;
        QObject::connect(&scanner, &QProcess::finished, [&] { scanned = true; });
        QMessageBox* answered = nullptr;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!scanned || !box || box == answered) return;
            answered = box;
            ++boxes;
            // Keys a person types, far apart: Enter answers the box.
            person.start(QStringLiteral("xdotool"),
                         {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                          QStringLiteral("Return")});
        });
        user.start(100);
        scanner.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        ASSERT_TRUE(scanner.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
        scanner.write(ScannerScript(series, 2));
        scanner.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return Stored() == 1 && grid->Model().Rows() == before + 2 &&
                       !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            },
            60000));
        user.stop();
        person.waitForFinished(10000);
        for (int r = before; r < grid->Model().Rows(); ++r)
            states << grid->Model().TextMatrix(r, kScanStateCol);
        AnswerBox(QStringLiteral("否"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(states, (QStringList{"0", "1"}));
}

// Keys the window system still sends to the list after a refusal's box has opened: on a busy
// machine the focus reaches the box a while after Qt shows it, and a scan typed meanwhile goes
// to the list, which the box blocks. The test holds that state: the box is open and the X focus
// is given back to the list window before the next scan is typed. The scan is entered after the
// user closes the box, in its own row.
TEST_F(InListScanTest, AScanSentToTheListWhileABoxBlocksItIsEnteredAfterTheBox) {
    const ScannedBarCode refused{
        "00" + QStringLiteral("0811") + zeros, {}, QStringLiteral("NOSUCH")};
    const ScannedBarCode next{"00" + QStringLiteral("0812") + zeros,
                              "00" + QStringLiteral("0812") + zeros, zeros};
    QStringList shown, states;
    bool boxStayedOpen = false;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        boxStayedOpen =
            TypedBehindABox(refused, "windowfocus --sync " +
                                         QByteArray::number(qulonglong(list.window()->winId())) +
                                         '\n' + ScannerScript({next}, 2));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Stored() == 1 && grid->Model().Rows() == before + 2; }, 60000));
        const ShownRows rows = RowsOf(*grid, before);
        shown = rows.barCodes;
        states = rows.states;
        AnswerBox(QStringLiteral("否"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    EXPECT_TRUE(boxStayedOpen);
    EXPECT_EQ(shown, (QStringList{refused.typed, next.typed}));
    EXPECT_EQ(states, (QStringList{"0", "1"}));
}

// A scanner set up with a prefix and a suffix is told by them, not by its speed: a scan that
// comes 60 ms a key, slower than the key gap, while a refusal's box is open, does not answer
// the box with its Enter. It is entered, without its marks, after the user closes the box.
TEST_F(InListScanTest, AScanBetweenItsPrefixAndSuffixNeverAnswersABoxHoweverSlowItComes) {
    QSettings settings(QSettings::UserScope, QStringLiteral("Halvic"), QStringLiteral("WF"));
    settings.setValue(QStringLiteral("Scanner/Prefix"), QStringLiteral("@@"));
    settings.setValue(QStringLiteral("Scanner/Suffix"), QStringLiteral("#"));
    settings.sync();
    const ScannedBarCode refused{
        "00" + QStringLiteral("0821") + zeros, {}, QStringLiteral("NOSUCH")};
    const QString next = "00" + QStringLiteral("0822") + zeros;
    QStringList shown, states;
    bool boxStayedOpen = false;
    InTheList([&](gui::FormView& list, gui::GridView* grid, int before) {
        boxStayedOpen =
            TypedBehindABox(refused, "key --delay 60 F5\ntype --delay 60 @@" + next.toLatin1() +
                                         "#\nkey --delay 60 Return\n");
        // The scan's Enter moved on to the stock code: the user types it and stores the row.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return grid->Model().Col() == kScanBarCodeCol + 1; }, 60000));
        QProcess person;
        person.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        person.write("type --delay 120 " + zeros.toLatin1() + "\nkey --delay 120 Return F6\n");
        person.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Stored() == 1; }, 60000));
        const ShownRows rows = RowsOf(*grid, before);
        shown = rows.barCodes;
        states = rows.states;
        AnswerBox(QStringLiteral("否"));
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    settings.remove(QStringLiteral("Scanner"));
    EXPECT_TRUE(boxStayedOpen);
    EXPECT_EQ(shown, (QStringList{refused.typed, next}));
    EXPECT_EQ(states, (QStringList{"0", "1"}));
}

INSTANTIATE_TEST_SUITE_P(Scanner, InListScanArrival,
                         ::testing::Values(Arrival::AsTyped, Arrival::Queued),
                         [](const auto& info) {
                             return info.param == Arrival::AsTyped ? "AsTyped" : "Queued";
                         });

}  // namespace
}  // namespace tessarin::test
