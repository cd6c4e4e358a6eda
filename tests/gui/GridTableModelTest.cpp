// The grid's Qt model keeps Qt's model contract: a second view or a proxy over it follows every
// change the window makes to the grid.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <functional>

#include "controls/Grid.h"
#include "gui/GridTableModel.h"

namespace tessarin::test {
namespace {

using controls::Grid;

// The texts of the model's first column, top to bottom.
QStringList Shown(const QAbstractItemModel& model) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r) texts << model.index(r, 0).data().toString();
    return texts;
}

// The tester reports a broken contract as a warning: it fails the test.
void FailOnWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) ADD_FAILURE() << text.toStdString();
}

// A grid of one caption row, one fixed column and two columns, a model on it checked by Qt's
// own tester, and a sorted proxy over the model that keeps only rows whose first column holds
// "A". The proxy caches its rows, so it stays right only when the model announces changes.
class GridTableModelTest : public ::testing::Test {
protected:
    GridTableModelTest() {
        previousHandler = qInstallMessageHandler(FailOnWarning);
        grid.SetCols(3);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetTextMatrix(0, 1, QStringLiteral("条码"));
        for (const char* text : {"\tA3\tx", "\tB1\ty", "\tA1\tz"})
            grid.AddItem(QString::fromUtf8(text));
        model = std::make_unique<gui::GridTableModel>(grid);
        modelTester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        proxy.setSourceModel(model.get());
        proxy.setFilterFixedString(QStringLiteral("A"));
        proxy.setDynamicSortFilter(true);
        proxy.sort(0);
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            &proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~GridTableModelTest() override { qInstallMessageHandler(previousHandler); }

    QtMessageHandler previousHandler = nullptr;
    Grid grid{QStringLiteral("sgTest")};
    std::unique_ptr<gui::GridTableModel> model;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    QSortFilterProxyModel proxy;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

// Each step is announced, not replaced by a reset (after which any proxy would be right).
TEST_F(GridTableModelTest, AProxyFollowsWrittenCellsInsertedAndRemovedRows) {
    ASSERT_EQ(Shown(proxy), (QStringList{"A1", "A3"}));
    struct Step {
        const char* what;
        std::function<void(Grid&)> change;
        QStringList shown;
    };
    const std::vector<Step> steps = {
        {"a cell written into the filter",
         [](Grid& g) { g.SetTextMatrix(2, 1, "A2"); },
         {"A1", "A2", "A3"}},
        {"a cell written out of the filter",
         [](Grid& g) { g.SetTextMatrix(1, 1, "C3"); },
         {"A1", "A2"}},
        {"a row inserted in the middle",
         [](Grid& g) { g.AddItem("\tA0\tw", 2); },
         {"A0", "A1", "A2"}},
        {"a row removed", [](Grid& g) { g.RemoveItem(3); }, {"A0", "A1"}},
        {"a cell written after rows moved",
         [](Grid& g) {
             g.AddItem("\tB9\tv");
             g.SetTextMatrix(g.Rows() - 1, 1, "A9");
         },
         {"A0", "A1", "A9"}},
    };
    for (const Step& step : steps) {
        step.change(grid);
        EXPECT_FALSE(model->Apply(grid.TakeChanges())) << step.what;
        EXPECT_EQ(Shown(proxy), step.shown) << step.what;
    }
}

TEST_F(GridTableModelTest, AWrittenCaptionReachesTheProxysHeader) {
    QSignalSpy headers(&proxy, &QAbstractItemModel::headerDataChanged);
    grid.SetTextMatrix(0, 1, QStringLiteral("存货条码"));
    model->Apply(grid.TakeChanges());
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers.front().at(0).value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("存货条码"));
}

}  // namespace
}  // namespace tessarin::test
