#pragma once

#include <QPointer>
#include <QTableView>
#include <functional>
#include <utility>
#include <vector>

#include "controls/Grid.h"

class QLabel;
class QToolButton;

namespace tessarin::gui {

class GridTableModel;

// The view of a grid model. It draws the model (cells read lazily, fixed rows and columns as
// headers, merged cells, column widths and alignments, the current cell and the selection) and
// turns the user's mouse and keys into the model's User... calls; it decides nothing itself.
// A cell in edit gets an editor by the column's input kind; columns with a pick button, a date
// button or a drop-down list show their button on the current cell.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(controls::Grid& grid, QWidget* parent = nullptr);
    ~GridView() override;

    controls::Grid& Model() const { return grid_; }

    // Redraws what changed in the model (its cells drawn now, its rows, its settings); then
    // tells the model the real scroll-bar ranges.
    void Refresh();

    // Run after every forwarded user action; the form's view redraws the whole form. Without
    // it the grid redraws itself.
    std::function<void()> AfterAction;

    // The editor of the cell in edit, or none.
    QWidget* Editor() const { return editor_; }
    // The button on the current cell, or none.
    QToolButton* CellButton() const { return cellButton_; }
    // The cell's rectangle on the viewport (grid coordinates).
    QRect CellRect(int row, int col) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override {}
    void mouseReleaseEvent(QMouseEvent* event) override {}
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void Act(const std::function<void()>& action);
    void BeginEditFromUser(const QString& typed, bool keepText);
    void OpenDropDown();
    void ChooseDate();
    void PressCellButton();
    bool EditorKey(QKeyEvent* event);
    void SyncLayout();
    // Merged blocks, cut to the rows drawn; set again when they differ from those last set, or
    // always with `force` (after rows moved, Qt's own spans may have moved with them).
    void SyncSpans(bool force = false);
    void RepaintCells(const controls::CellRange& block);
    // The first and last grid rows drawn (first > last when none).
    std::pair<int, int> DrawnRows() const;
    void SyncCurrent();
    void SyncEditor();
    void SyncCellButton();
    void PlaceOverlays();
    void ReportScrollRanges();
    void SyncCorner();
    void SnapToColumn(int value);
    void SnapScrollRange();
    // The start of the column at `position` (in the columns' own coordinates) or, between
    // starts, of the next column (`forward`) or of the one that holds it.
    int ColumnStartFrom(int position, bool forward) const;
    QModelIndex IndexOf(int row, int col) const;
    bool GridCellAt(const QPoint& pos, int& row, int& col) const;

    controls::Grid& grid_;
    GridTableModel* table_;
    QPointer<QWidget> editor_;
    int editorRow_ = -1;
    int editorCol_ = -1;
    bool popupPending_ = false;
    QToolButton* cellButton_;
    QLabel* corner_ = nullptr;  // the caption of the fixed cells above the row headers
    bool laidOut_ = false;
    bool syncingWidths_ = false;
    int shownLeft_ = 0;  // where the columns shown start, a column's start  // the view sets the
                         // model's widths: no user's resize
    controls::Font laidOutFont_;
    std::vector<controls::CellRange> spans_;
};

}  // namespace tessarin::gui
