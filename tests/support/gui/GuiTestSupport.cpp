/*
 * Drives the real Qt windows of the front end from tests. A modal window blocks the code that
 * opens it, so a test first arms a script with WhenShown or one of the helpers built on it and
 * then triggers the window; timers firing in the modal event loop find the window by object name
 * and run the script. Input goes in either as Qt events sent straight to a widget or, through
 * xdotool, as real keys and clicks of the X server. Other helpers read back exported workbooks and
 * PDFs with external programs, and DemoSession supplies the database and login such a test runs
 * on.
 */
#include "support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Schema.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtPrintControl.h"
#include "host/StandInImageLibrary.h"
#include "host/StandInLogin.h"
#include "ormalind/DemoBarcodes.h"

namespace tessarin::test {

namespace {
constexpr int kPollMs = 20;
// Limit for both Poll and WaitUntil. Poll adds up its nominal 20 ms steps instead of reading a
// clock, so on a busy machine it can wait longer than 15 seconds.
constexpr int kGuardMs = 15000;

// Polls for the window; gives up after the guard so that a missing window fails the test
// instead of hanging it.
// A poll belongs to the test that started it and ends with it: a window it waits for that was
// never shown must not be answered in a later test.
void Poll(const QString& name, std::shared_ptr<std::function<void(QWidget*)>> script, int waited,
          QPointer<QWidget> before, const ::testing::TestInfo* test,
          std::weak_ptr<void> wanted = {}, bool mayBeGone = false) {
    if (::testing::UnitTest::GetInstance()->current_test_info() != test) return;
    // For an optional box the caller holds the only strong reference to the answer; once it is
    // dropped, nobody wants the box answered any more.
    if (mayBeGone && wanted.expired()) return;
    QWidget* modal = QApplication::activeModalWidget();
    // The window that was already modal when the poll was armed does not count, so a box opened
    // from another box is told apart from the first. A QPointer becomes null when its window is
    // destroyed, so a new window at the same address is not mistaken for it.
    if (modal && modal != before && modal->objectName() == name && modal->isVisible()) {
        (*script)(modal);
        return;
    }
    if (waited > kGuardMs) {
        if (mayBeGone) return;
        ADD_FAILURE() << "window never shown: " << name.toStdString();
        // Closes whatever dialog is modal instead, since its event loop would otherwise keep the
        // test from ending. The dialog is the timer's context, so nothing runs if it is destroyed
        // first.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(0); });
        return;
    }
    // Each poll arms the next one as a single shot, so polling ends as soon as one of the returns
    // above is taken.
    QTimer::singleShot(
        kPollMs, [=] { Poll(name, script, waited + kPollMs, before, test, wanted, mayBeGone); });
}
}  // namespace

QString Screenshot(QWidget* widget, const QString& name) {
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // Lets pending layout and paint events run first, so the picture shows the current state.
    QApplication::processEvents();
    widget->grab().save(path);
    return path;
}

// Returns at once; the script runs later, from an event loop. Call it before the action that opens
// the window, because that action may not return until the window is closed. The function is held
// by a shared pointer, so all polls use the same script object and its state.
void WhenShown(const QString& name, std::function<void(QWidget*)> script) {
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(script));
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // If a window of this name is open already, it is the one meant, and the first poll takes it.
    if (before && before->objectName() == name) before = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTimer::singleShot(0, [=] { Poll(name, shared, 0, before, test); });
}

// Unlike AnswerBox, it is no failure if the box never comes: the returned string then stays empty.
// The caller must keep the pointer as long as the box may appear, since the poll holds only a weak
// reference and stops when it expires. A box already open at the call is not answered, even though
// it has the same name.
std::shared_ptr<QString> AnswerBoxIfAsked(const QString& buttonCaption) {
    auto answer = std::make_shared<QString>();
    std::weak_ptr<QString> text = answer;
    auto script = std::make_shared<std::function<void(QWidget*)>>([=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        const auto kept = text.lock();
        if (!box || !kept) return;
        *kept = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonCaption) return b->click();
        // Without a button of that caption the box is dismissed, so its event loop ends; the text
        // is kept for the caller to check.
        box->reject();
    });
    QPointer<QWidget> before = QApplication::activeModalWidget();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTimer::singleShot(
        0, [=] { Poll(QStringLiteral("MsgBox"), script, 0, before, test, text, true); });
    return answer;
}

void WhenFormShown(const QString& formName, std::function<void(gui::FormView&)> script) {
    WhenShown(formName, [script = std::move(script)](QWidget* w) {
        // The assertion leaves only this lambda, not the test; the form's script is then not run.
        auto* view = qobject_cast<gui::FormView*>(w);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        // Focus moves only in the active window: on a loaded machine activation comes late,
        // and a field given the focus before it would never be left (nor checked).
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view));
        script(*view);
    });
}

// The text pointer is written when the box appears, not during this call, so the string must live
// until then.
void AnswerBox(const QString& buttonCaption, QString* text) {
    WhenShown(QStringLiteral("MsgBox"), [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Taken before the click, which may close the box and let the code that opened it
        // continue.
        if (text) *text = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonCaption) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << buttonCaption.toStdString() << " in box "
                      << box->text().toStdString();
        // The box must still close after the failure, or the test would hang in its event loop.
        box->reject();
    });
}

// Sends the key events straight to the widget, so neither a display nor an active window is needed
// for delivery. The target is looked up anew for each character.
void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Once a key opened an editor, the editor has the focus and takes the next keys.
        QWidget* focused = QApplication::focusWidget();
        // Focus in another window is ignored; the keys then go to the widget that was passed in.
        QWidget* target = focused && focused->window() == widget->window() ? focused : widget;
        const QChar ch = text[i];
        // A character outside the basic plane comes in one event, as an input method sends it.
        const bool pair =
            ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // U+20000, for example, takes two UTF-16 units: both go into one event and the index skips
        // the second.
        const QString typed = text.mid(i, pair ? 2 : 1);
        if (pair) ++i;
        // ASCII letters and digits get their Qt key code, which equals the upper-case character:
        // 'a' gives 65 (Qt::Key_A), '7' gives 55. Other characters have key 0 and act through
        // their text alone.
        const int key = ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    }
}

// Picks the entry by clicking it in the open popup, so the combo box emits the signals of a user's
// choice, which setCurrentIndex alone would not do. The entry's text must match exactly.
void ChooseInCombo(QWidget* widget, const QString& entry) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(WaitUntil([&] { return list->isVisible(); }));
    const QModelIndex item = list->model()->index(index, 0);
    // visualRect is in viewport coordinates, so an entry further down a long list has to be
    // scrolled into view before its centre can be clicked.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QApplication::processEvents();
}

// Moves the real pointer and clicks there, so the X server decides which window gets the click: a
// window covering the widget would receive it.
void ClickOnScreen(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(centre.x()),
                       QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
    QApplication::processEvents();
}

void ClickCell(QWidget* widget, int row, int col) {
    auto* view = qobject_cast<gui::GridView*>(widget);
    ASSERT_NE(view, nullptr);
    const QRect rect = view->CellRect(row, col);
    // A rectangle that is not valid has no centre to click, so the assertion ends the helper here.
    ASSERT_TRUE(rect.isValid()) << "cell " << row << "," << col;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The keys go to the window that has the X input focus, which must therefore be active already.
// The call blocks until xdotool has sent them all; the events are handled only afterwards.
void PressOnScreen(const QStringList& keys) {
    QProcess::execute(
        QStringLiteral("xdotool"),
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys);
    QApplication::processEvents();
}

void TypeOnScreen(const QString& text) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                  QStringLiteral("40"), text});
    QApplication::processEvents();
}

// Runs a whole xdotool script, read from standard input, while the application keeps handling
// events.
void TypeAsScanner(const QByteArray& script, int timeoutMs) {
    QProcess scanner;
    scanner.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
    ASSERT_TRUE(scanner.waitForStarted()) << "xdotool (scripts/install-deps.sh)";
    scanner.write(script);
    // The end of input tells xdotool that the script is complete; without it the process would go
    // on waiting for commands.
    scanner.closeWriteChannel();
    // Waiting with qWaitFor keeps the event loop running, so windows react to each key as it
    // arrives, and boxes can open in the middle of the input.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return scanner.state() == QProcess::NotRunning; }, timeoutMs));
    EXPECT_EQ(scanner.exitCode(), 0) << scanner.readAllStandardError().toStdString();
}

BoxWatch::BoxWatch(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    // A filter on the application object sees the events of every object in the GUI thread, so
    // boxes are noticed whoever opens them.
    qApp->installEventFilter(this);
}

BoxWatch::~BoxWatch() {
    qApp->removeEventFilter(this);
}

bool BoxWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            texts_ << box->text();
            // The Show event arrives before the box is ready for input, so the answer is put off
            // to the event loop. The box is the timer's context, but the lambda also uses this
            // watch, which must outlive the boxes it answers.
            if (answer_)
                QTimer::singleShot(0, box, [this, box] {
                    // Keys from outside go to the active window: the box must be it.
                    QPointer<QMessageBox> shown(box);
                    WaitUntil([&] { return !shown || shown->isActiveWindow(); });
                    // Remembered before answering, since the answer may destroy the box and with
                    // it the way to its parent.
                    QPointer<QWidget> owner = shown ? shown->parentWidget() : nullptr;
                    if (shown && shown->isVisible()) answer_(shown);
                    // As a window manager does: the window the box belonged to is active again.
                    WaitUntil([&] { return !shown || !shown->isVisible(); });
                    if (owner) owner->window()->activateWindow();
                });
        }
    // The event is only observed and goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

// Handles events while waiting, so scripts and timers can run inside it; returns false if the
// condition still does not hold after the guard time.
bool WaitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kGuardMs);
}

void ExportThroughOutputButton(QWidget* window, const QString& file) {
    WhenShown(QStringLiteral("SaveFileDialog"), [file](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(file);
        // Queued, so the dialog closes only after this script has returned, with the answer to the
        // notice already armed.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        AnswerBox(QStringLiteral("确定"));  // the notice saying where the file went
    });
    QWidget* output = VisibleButton(window, "tlbOutput");
    ASSERT_NE(output, nullptr);
    QTest::mouseClick(output, Qt::LeftButton);
}

QWidget* VisibleButton(QWidget* window, const char* key) {
    // Several toolbars may hold a button of the same object name; only those of a visible bar
    // count.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->isVisible())
            if (auto* button = bar->findChild<QWidget*>(QString::fromLatin1(key))) return button;
    ADD_FAILURE() << "no visible button " << key;
    return nullptr;
}

// Records no failure itself: a program that is missing or fails yields whatever it printed, often
// nothing, and the test's own expectations have to notice.
QString CommandOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

namespace {
// The lines a Python script prints about a workbook, run by the distribution's Python, which
// python3-openpyxl serves.
QStringList WorkbookScript(const char* script, const QString& xlsx) {
    // Empty lines are dropped, so a sheet row without values leaves no entry and an index into the
    // list is not always a sheet row.
    return CommandOutput(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"), QString::fromLatin1(script), xlsx})
        .split(u'\n', Qt::SkipEmptyParts);
}
}  // namespace

// Each value comes with its Python type, which tells a number from digits stored as text. Empty
// cells are left out: a row with the text 007, an empty cell and the number 3 gives
// "str:007|int:3".
QStringList WorkbookCells(const QString& xlsx) {
    return WorkbookScript(
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
        "for row in sheet.iter_rows(values_only=True):\n"
        "    print('|'.join('%s:%s' % (type(v).__name__, v) for v in row if v is not None))\n",
        xlsx);
}

QList<double> WorkbookColumnWidths(const QString& xlsx) {
    QList<double> widths;
    for (const QString& line :
         WorkbookScript("import sys, openpyxl\n"
                        "from openpyxl.utils import get_column_letter\n"
                        "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                        "for c in range(1, sheet.max_column + 1):\n"
                        "    print(sheet.column_dimensions[get_column_letter(c)].width)\n",
                        xlsx))
        widths << line.toDouble();
    return widths;
}

QString PdfText(const QString& pdf) {
    QString text = CommandOutput(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    // Line breaks and spacing depend on the layout, so all white space goes; expected texts must
    // be written without any.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

void KeepBeside(const QString& file, const QString& name) {
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(QDir(folder).filePath(name));
    QFile::copy(file, QDir(folder).filePath(name));
}

QString DemoSession::InstallDir() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
}

// The steps build on each other: the schema must exist before the reference data, that before the
// barcodes, and the login is made on the filled database. The SQLite file lies in the session's
// own temporary folder; for PostgreSQL a scratch database takes its place.
DemoSession::DemoSession(int barcodes, TestBackend backend) {
    QString location = dir_.filePath(QStringLiteral("account.sqlite"));
    if (backend == TestBackend::PostgreSQL) {
        server_ = std::make_unique<ScratchDatabase>(backend);
        location = server_->Location();
    }
    connection_ = db::Connection::Open(location, db::OpenMode::CreateIfMissing);
    db::Migrate(*connection_);
    db::CreateDemoReferenceData(*connection_);
    ormalind::CreateDemoBarcodes(*connection_, barcodes, {});
    login_ = std::make_unique<host::StandInLogin>(
        *connection_, db::demo::kUserDemo, QDate::fromString(db::demo::kLoginDate, Qt::ISODate),
        InstallDir());
    // A static setting, shared by all print controls of the program; the destructor clears it
    // again.
    gui::QtPrintControl::SetOutputFolder(OutputFolder());
}

DemoSession::~DemoSession() {
    gui::QtPrintControl::SetOutputFolder(QString());
    // Reverse order of construction: the login was built on the connection, and the connection
    // must be closed before the scratch database under it goes.
    login_.reset();
    connection_.reset();
    server_.reset();
}

ListOutputs PrintListPreviewAndLabels(clsTessarin& component, DemoSession& session,
                                      const QString& previewShot, const QString& labelsPath) {
    constexpr int kBarCodeCol = 1;
    ListOutputs outputs;
    // Armed before the window opens. The script fills the local outputs by reference while
    // ShowBarCodeManageWindow runs, and they are returned after that call.
    WhenFormShown(QStringLiteral("frmInventoryBarCodeList"), [&](gui::FormView& list) {
        gui::GridView* grid = list.GridOf(QStringLiteral("sgBarCodes"));
        ASSERT_NE(grid, nullptr);
        // Starts below the fixed rows, which hold headings and not barcodes.
        for (int r = grid->Model().FixedRows(); r < grid->Model().Rows(); ++r)
            outputs.shown << grid->Model().TextMatrix(r, kBarCodeCol);
        // Armed before the click on the preview button, and it closes the preview so that the
        // steps on the list can go on.
        WhenShown(QStringLiteral("PrintPreviewDialog"), [&](QWidget* w) {
            Screenshot(w, previewShot);
            static_cast<QDialog*>(w)->reject();
        });
        QWidget* preview = VisibleButton(&list, "tlbPreview");
        ASSERT_NE(preview, nullptr);
        QTest::mouseClick(preview, Qt::LeftButton);
        QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);  // 打印, headless into a PDF
        outputs.printed = gui::QtPrintControl::LastOutputFile();
        ExportThroughOutputButton(&list, labelsPath);
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    });
    component.ShowBarCodeManageWindow(session.Login());
    return outputs;
}

}  // namespace tessarin::test
