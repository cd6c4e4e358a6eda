#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "gui/QtPrintControl.h"
#include "support/Backends.h"
#include "support/TestComponent.h"

class QWidget;

namespace tessarin {
namespace db {
class Connection;
}
namespace host {
class StandInLogin;
}
namespace gui {
class FormView;
}
}  // namespace tessarin

namespace tessarin::test {

// Writes a picture of the widget to <build>/screenshots/<name>.png and answers the path.
QString Screenshot(QWidget* widget, const QString& name);

// Runs the script once the modal window whose object name is `name` is shown (a form view
// has its form's name, a message box "MsgBox"). The script runs inside that window's own
// event loop, so a modal window opened by a blocking call can be driven.
void WhenShown(const QString& name, std::function<void(QWidget*)> script);
void WhenFormShown(const QString& formName, std::function<void(gui::FormView&)> script);
// Answers the next message box by the button with the caption; its text goes to `text`.
void AnswerBox(const QString& buttonCaption, QString* text = nullptr);
// Answers a box that may or may not come, keeping its text in the answer handed back; once the
// caller lets the answer go, no later box is answered and nothing waits for one.
std::shared_ptr<QString> AnswerBoxIfAsked(const QString& buttonCaption);

// Types text into a widget key by key as a keyboard would, any characters (Chinese too).
void TypeText(QWidget* widget, const QString& text);
// Chooses the entry with the text in a combo box through its pop-up list.
void ChooseInCombo(QWidget* combo, const QString& entry);
// Clicks the middle of a widget through the X server (xdotool), as a person's mouse does:
// the click goes through Qt's window handling, modality included.
void ClickOnScreen(QWidget* widget);
// Clicks the middle of a cell of a grid view (grid coordinates).
void ClickCell(QWidget* gridView, int row, int col);
// Presses keys through the X server (xdotool key names: "Tab", "Return", "ctrl+F4"), and
// types a text the same way: they reach whichever window has the focus, as a keyboard's do.
void PressOnScreen(const QStringList& keys);
void TypeOnScreen(const QString& text);
// Types an xdotool script (one command a line: "type --delay 2 0123", "key Return") through the
// X server as a keyboard-wedge scanner types, the windows taking the keys meanwhile, and waits
// until it has all been typed.
void TypeAsScanner(const QByteArray& script, int timeoutMs = 240000);

// Records the text of every message box shown while it lives, and runs the answer (when
// given) inside each box once it is shown.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(std::function<void(QWidget* box)> answer = {});
    ~BoxWatch() override;
    const QStringList& Texts() const { return texts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> answer_;
    QStringList texts_;
};

// Waits until the condition holds or the guard of a few seconds runs out; answers the
// condition.
bool WaitUntil(const std::function<bool()>& condition);

// The text of a PDF as pdftotext reads it in drawing order (-raw: the order cells are printed,
// whatever gaps lie between them), without blanks.
QString PdfText(const QString& pdf);
// Copies an output file next to the screenshots, for a person to look at.
void KeepBeside(const QString& file, const QString& name);

// Clicks the visible toolbar's 输出 button of a window, saves the export as the file and
// dismisses the notice of where it went.
void ExportThroughOutputButton(QWidget* window, const QString& file);
// The button with the key on the toolbar the window shows; a missing one fails the test.
QWidget* VisibleButton(QWidget* window, const char* key);

// The cells of a workbook's first sheet as a reader of XLSX files (openpyxl) finds them: one
// text per row, each cell as its type and value ("int:12|str:00012|datetime:2027-01-04 ...").
QStringList WorkbookCells(const QString& xlsx);
// The column widths of a workbook's first sheet as openpyxl finds them.
QList<double> WorkbookColumnWidths(const QString& xlsx);

// The text of a command's standard output (for pdftotext and unzip).
QString CommandOutput(const QString& program, const QStringList& arguments);

// A demo account with a few hundred barcodes, in a temporary SQLite file or a scratch
// database of the test run's PostgreSQL server, and the login of the user demo on it, with the
// Qt front end as the component's Ui and print control. The host is installed in the build
// folder, so that help opens the built help pages.
class DemoSession {
public:
    static constexpr int kBarcodes = 300;
    explicit DemoSession(int barcodes = kBarcodes, TestBackend backend = TestBackend::SQLite);
    explicit DemoSession(TestBackend backend) : DemoSession(kBarcodes, backend) {}
    ~DemoSession();
    host::StandInLogin& Login() { return *login_; }
    db::Connection& Connection() { return *connection_; }
    QString OutputFolder() const { return dir_.filePath(QStringLiteral("out")); }
    // The build folder, laid out as an installation: bin/ and the help pages in Help/.
    static QString InstallDir();

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScratchDatabase> server_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<host::StandInLogin> login_;
};

// A component as the desktop runs it: the test's Ui, the stand-in pictures and Qt's print
// control.
class GuiComponent : public TestComponent {
public:
    explicit GuiComponent(Ui& ui) : TestComponent(ui, gui::QtPrintControl::Factory()) {}
};

// The barcode list of the session's account opened through the entry class as a user does:
// the barcode texts its rows show, the preview opened, kept as the screenshot previewShot and
// closed, the PDF that 打印 writes headless, and the label sheet exported through 输出 into
// labelsPath; then the list is closed.
struct ListOutputs {
    QStringList shown;
    QString printed;
};
ListOutputs PrintListPreviewAndLabels(clsTessarin& component, DemoSession& session,
                                      const QString& previewShot, const QString& labelsPath);

}  // namespace tessarin::test
