// The barcode list in its real window (run under Xvfb or on a desktop) on a demo account file:
// how long the front end's event loop is kept waiting while the list opens, is counted and
// scrolled (PageDown, then Ctrl+End once counted), and is searched again through 查询 with no
// conditions. A timer of 1 ms notes the longest gap between its ticks in each phase; the gap
// less the timer's own millisecond is the time the loop could not run.
// Usage: bench_list_window ACCOUNT_FILE (made by tessarin-admin create-demo)
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "BenchAccount.h"
#include "common/Ui.h"
#include "db/DemoAccount.h"
#include "entry/clsTessarin.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"
#include "host/StandInImageLibrary.h"
#include "host/StandInLogin.h"

namespace tessarin::bench {
namespace {

enum class Phase { Opening, Counting, AtTheEnd, Searching, Done };
const char* const kPhaseNames[] = {"open until the first rows are shown",
                                   "counted while scrolling down", "Ctrl+End once counted",
                                   "查询 with no conditions, its new first rows", ""};

QWidget* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// Drives the window a step each 20 ms, as a person would, and notes the gaps of the loop.
class Driver {
public:
    Driver() {
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
        step_.setInterval(20);
        QObject::connect(&step_, &QTimer::timeout, [this] { Step(); });
        since_.start();
        tick_.start();
        step_.start();
    }
    qint64 longest[int(Phase::Done)] = {};

private:
    void Tick() {
        const qint64 gap = since_.nsecsElapsed();
        since_.restart();
        if (phase_ != Phase::Done)
            longest[int(phase_)] = std::max(longest[int(phase_)], gap / 1000 - 1000);
    }
    void Step() {
        auto* list =
            qobject_cast<gui::FormView*>(TopLevel(QStringLiteral("frmInventoryBarCodeList")));
        if (!list) return;
        gui::GridView* grid = list->GridOf(QStringLiteral("sgBarCodes"));
        auto* count = qobject_cast<QLabel*>(list->WidgetOf(QStringLiteral("lblRowCount")));
        if (!grid || !count) return;
        const bool counted = count->text().startsWith(QStringLiteral("共"));
        switch (phase_) {
            case Phase::Opening:
                phase_ = Phase::Counting;
                break;
            case Phase::Counting:
                if (counted) {
                    phase_ = Phase::AtTheEnd;
                    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
                } else {
                    QTest::keyClick(grid, Qt::Key_PageDown);
                }
                break;
            case Phase::AtTheEnd:
                // The filter's window runs its own loop: the next steps answer it from there.
                // Posted: a timer does not tick again while its own handler runs.
                phase_ = Phase::Searching;
                QTimer::singleShot(0, grid, [this, grid] {
                    QTest::keyClick(grid, Qt::Key_F3);
                    searched_ = true;  // the search and its new reading are over
                });
                break;
            case Phase::Searching:
                if (auto* filter = qobject_cast<gui::FormView*>(
                        TopLevel(QStringLiteral("frmBarCodeFilter")))) {
                    QTest::mouseClick(filter->WidgetOf(QStringLiteral("btnOk")), Qt::LeftButton);
                } else if (searched_) {
                    phase_ = Phase::Done;
                    QTimer::singleShot(0, grid, [grid] {
                        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
                    });
                }
                break;
            case Phase::Done:
                break;
        }
    }

    QTimer tick_;
    QTimer step_;
    QElapsedTimer since_;
    Phase phase_ = Phase::Opening;
    bool searched_ = false;
};

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    using namespace tessarin;
    using namespace tessarin::bench;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_list_window ACCOUNT_FILE\n");
        return 2;
    }
    auto connection = db::Connection::Open(QString::fromLocal8Bit(argv[1]), db::OpenMode::Existing);
    host::StandInLogin login(*connection, db::demo::kUserDemo,
                             QDate::fromString(db::demo::kLoginDate, Qt::ISODate),
                             QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    gui::QtUi ui;
    clsTessarin component(ui);
    component.SetImageLibraryFactory(host::StandInImageLibraryFactory());
    Driver driver;
    QElapsedTimer whole;
    whole.start();
    component.ShowBarCodeManageWindow(login);
    std::printf("%s: the longest wait of the event loop (ms), %.1f s in all\n", argv[1],
                whole.elapsed() / 1000.0);
    for (int p = 0; p < int(Phase::Done); ++p)
        std::printf("  %-48s %8.1f\n", kPhaseNames[p], driver.longest[p] / 1000.0);
    return 0;
}
