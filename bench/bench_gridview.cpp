// The grid view over a million-row grid against a plain QTableView over the same cells: a click,
// a key, an edit (each with the repaint it causes), the first paint, the scroll to the last row,
// and a refresh of a grid with merged cells. Reports each one's time ratio to the plain view.
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <map>
#include <memory>

#include "common/ComponentContext.h"
#include "common/Form.h"
#include "controls/Grid.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtUi.h"

namespace tessarin::bench {
namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 30;

// Row r, field f reads "r-f".
class NumberedRows : public controls::GridRowSource {
public:
    int RowCount() const override { return kRows; }
    QString Text(int row, int field) const override {
        return QStringLiteral("%1-%2").arg(row).arg(field);
    }
};

controls::Grid& BigGrid() {
    static controls::Grid grid;
    static bool loaded = [] {
        grid.Name = QStringLiteral("sgBench");
        grid.SetCols(kCols);
        grid.SetRows(1);
        std::vector<int> map(kCols);
        for (int c = 0; c < kCols; ++c) map[c] = c;
        grid.LoadRows(std::make_shared<NumberedRows>(), map);
        for (int c = 0; c < kCols; ++c) grid.SetTextMatrix(0, c, QStringLiteral("列%1").arg(c));
        return true;
    }();
    (void)loaded;
    return grid;
}

// The plain baseline: a table model reading the same grid's cells, edited in place.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(controls::Grid& grid) : grid_(grid) {}
    int rowCount(const QModelIndex& = {}) const override { return grid_.Rows() - 1; }
    int columnCount(const QModelIndex& = {}) const override { return grid_.Cols() - 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return grid_.TextMatrix(index.row() + 1, index.column() + 1);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        grid_.SetTextMatrix(index.row() + 1, index.column() + 1, value.toString());
        Q_EMIT dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    controls::Grid& grid_;
};

enum class View { Plain, Grid };

constexpr int kViewWidth = 1200;  // pixels
constexpr int kViewHeight = 800;

// A form holding only the big grid: keys reach a grid through its form.
class GridForm : public Form {
public:
    explicit GridForm(ComponentContext& context) : Form(context, QStringLiteral("frmBench")) {
        controls::Grid& grid = BigGrid();
        grid.Width = kViewWidth * 15;
        grid.Height = kViewHeight * 15;
        Width = grid.Width + 120;
        Height = grid.Height + 525;
        Register(grid);
    }
};

// A shown view of either kind over the big grid, painted once.
struct Shown {
    explicit Shown(View kind) {
        if (kind == View::Grid) {
            form = std::make_unique<GridForm>(context);
            form->Load();
            window = std::make_unique<gui::FormView>(*form);
            view = window->GridOf(BigGrid().Name);
            window->show();
        } else {
            auto plain = std::make_unique<QTableView>();
            model = std::make_unique<PlainModel>(BigGrid());
            plain->setModel(model.get());
            plain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            plain->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            plain->verticalHeader()->setDefaultSectionSize(19);
            plain->setEditTriggers(QAbstractItemView::AnyKeyPressed);
            plain->resize(kViewWidth, kViewHeight);
            plain->show();
            plainView = std::move(plain);
            view = plainView.get();
        }
        Paint();
    }
    void Paint() { QCoreApplication::processEvents(); }
    QPoint CellCentre(int row, int col) const {
        return view->visualRect(view->model()->index(row, col)).center();
    }

    gui::QtUi ui;
    ComponentContext context{ui};
    std::unique_ptr<PlainModel> model;
    std::unique_ptr<QTableView> plainView;
    std::unique_ptr<GridForm> form;
    std::unique_ptr<gui::FormView> window;
    QTableView* view = nullptr;
};

std::map<std::string, double> plainSeconds;

// Times the action (with the repaint it causes) and reports its ratio to the plain view's.
template <class Action>
void Measure(benchmark::State& state, const std::string& name, View kind, Action action) {
    Shown shown(kind);
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        action(shown, step++);
        shown.Paint();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        state.iterations();
    if (kind == View::Plain) {
        plainSeconds[name] = seconds;
    } else if (plainSeconds.count(name)) {
        state.counters["ratio_to_plain_view"] = seconds / plainSeconds[name];
    }
}

void Click(Shown& shown, int step) {
    QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, {},
                      shown.CellCentre(3 + step % 2, 2 + step % 3));
}

void Key(Shown& shown, int step) {
    if (step == 0) Click(shown, 0);
    const int before = shown.view->currentIndex().row();
    QTest::keyClick(shown.view, step % 2 ? Qt::Key_Up : Qt::Key_Down);
    if (step == 0 && shown.view->currentIndex().row() == before) qFatal("the key did not move");
}

// Types a letter into the current cell and ends the edit with Enter.
void Edit(Shown& shown, int step) {
    if (step == 0) Click(shown, 0);
    QTest::keyClick(shown.view, Qt::Key_A);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor ? editor : shown.view, Qt::Key_Return);
}

void ScrollToEnd(Shown& shown, int step) {
    if (step % 2)
        shown.view->scrollToTop();
    else
        shown.view->scrollToBottom();
}

// Reloading the million rows, as a list's refresh does: all rows dropped and loaded again
// (the plain model announces a reset).
void Reload(Shown& shown, int) {
    controls::Grid& grid = BigGrid();
    auto source = std::make_shared<NumberedRows>();
    grid.SetRows(1);
    std::vector<int> map(kCols);
    for (int c = 0; c < kCols; ++c) map[c] = c;
    grid.LoadRows(source, map);
    if (shown.model) {
        shown.model->Reset();
    } else {
        shown.window->Refresh();
    }
}

#define TESSARIN_VIEW_BENCH(Name, Action)                                   \
    void BM_Plain##Name(benchmark::State& state) {                          \
        Measure(state, #Name, View::Plain, Action);                         \
    }                                                                       \
    BENCHMARK(BM_Plain##Name)->Unit(benchmark::kMicrosecond)->MinTime(0.5); \
    void BM_GridView##Name(benchmark::State& state) {                       \
        Measure(state, #Name, View::Grid, Action);                          \
    }                                                                       \
    BENCHMARK(BM_GridView##Name)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

TESSARIN_VIEW_BENCH(Click, Click)
TESSARIN_VIEW_BENCH(Key, Key)
TESSARIN_VIEW_BENCH(Edit, Edit)
TESSARIN_VIEW_BENCH(ScrollToEnd, ScrollToEnd)
TESSARIN_VIEW_BENCH(Reload, Reload)

// Showing a view of the million rows: created, shown, the first rows painted.
void BM_PlainShow(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) Shown shown(View::Plain);
    plainSeconds["Show"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        state.iterations();
}
BENCHMARK(BM_PlainShow)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_GridViewShow(benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) Shown shown(View::Grid);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        state.iterations();
    state.counters["ratio_to_plain_view"] = seconds / plainSeconds["Show"];
}
BENCHMARK(BM_GridViewShow)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A refresh after a cell is written, in a grid of 60,000 rows whose merged column runs
// `state.range(0)` equal rows: bound by the rows drawn, a run of all 60,000 rows costs what a
// run of 6,000 does (both far longer than the rows drawn; 60 rows drawn in runs of 6 beside).
std::map<int, double> mergedSeconds;

void BM_GridViewMergedRefresh(benchmark::State& state) {
    const int run = int(state.range(0));
    controls::Grid grid;
    grid.SetCols(6);
    grid.SetRows(1);
    for (int r = 1; r <= 60000; ++r)
        grid.AddItem(QStringLiteral("%1\t组%2\t%3").arg(r).arg(r / run).arg(r));
    grid.MergeCells = true;
    grid.SetMergeCol(1, true);
    gui::GridView view(grid);
    view.resize(1200, 800);
    view.show();
    grid.SetRow(33000);
    view.Refresh();
    QCoreApplication::processEvents();
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        grid.SetTextMatrix(33005, 3, QString::number(step++));
        view.Refresh();
        QCoreApplication::processEvents();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        state.iterations();
    mergedSeconds[run] = seconds;
    if (run == 60000 && mergedSeconds.count(6000))
        state.counters["ratio_to_run_of_6000"] = seconds / mergedSeconds[6000];
}
BENCHMARK(BM_GridViewMergedRefresh)
    ->Arg(6)
    ->Arg(6000)
    ->Arg(60000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
