/*
 * Shows a grid model in a Qt table and feeds the user's input back to it in one loop: a handler
 * wraps its model call in Act, and the refresh that follows takes the model's changes and brings
 * the widgets in line. Refresh updates the table model first, because the later steps reach cells
 * through its indices; layout, spans, current cell, editor and button follow, then the overlays
 * placed over them. Grid coordinates count the fixed rows and columns, table coordinates do not,
 * and lengths are twips in the model but pixels here. Scrolling and resizing repeat just the steps
 * that depend on what is drawn.
 */
#include "GridView.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>

#include "CaptionFit.h"
#include "Fonts.h"
#include "GridTableModel.h"
#include "KeyMap.h"
#include "MergedHeaderView.h"
#include "ScanGate.h"
#include "UserAction.h"
#include "core/Keys.h"
#include "core/Twips.h"
#include "views/LineEditSync.h"

namespace tessarin::gui {

using namespace controls;

namespace {
int Pixels(int length) {
    return twips::ToPixels(length);
}

// What a user may type into a cell of the input kind; the model filters again.
QValidator* ValidatorFor(int editType, int decimals, QObject* parent) {
    // The validator matches the whole text, and each pattern also accepts an empty one, so a cell
    // can be cleared.
    QString pattern;
    switch (editType) {
        case kInputWholeNumber:
            pattern = QStringLiteral("[-+]?\\d*");
            break;
        case kInputNumber:
            // Negative decimals mean any number of them, zero forbids the point. With 2 the
            // pattern ends in \d{0,2}: 12.34 can be typed, a further digit is refused.
            if (decimals == 0)
                pattern = QStringLiteral("[-+]?\\d*");
            else if (decimals < 0)
                pattern = QStringLiteral("[-+]?\\d*(\\.\\d*)?");
            else
                pattern = QStringLiteral("[-+]?\\d*(\\.\\d{0,%1})?").arg(decimals);
            break;
        case kInputDate:
            pattern = QStringLiteral("[0-9./-]*");  // 2024-06-01, 2024/6/1, 2024.6.1, 20240601
            break;
        default:
            // No validator: a cell of another input kind is limited by its length alone.
            return nullptr;
    }
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

// PressCellButton switches over the same three kinds; a new kind needs a case there as well, or
// its button does nothing.
bool HasCellButton(int referenceKind) {
    return referenceKind == kReferencePickButton || referenceKind == kReferenceDateButton ||
           referenceKind == kReferenceDropDown;
}
}  // namespace

GridView::GridView(Grid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), table_(new GridTableModel(grid, this)) {
    setObjectName(grid.Name);
    setHorizontalHeader(new MergedHeaderView(grid, this));
    setModel(table_);
    // Qt must not open editors of its own: SyncEditor makes and removes them by the model's edit
    // state.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ContiguousSelection);
    // Scroll bar values are then pixels, which the snapping to column starts and the ranges
    // reported to the model both count on.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // Column borders are dragged, or double-clicked to fit the longest text shown: the model
    // takes the width as the user's.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // The signal also comes when SyncLayout sets a width. Without this return the
                // model's own width would come back as the user's, and Act would start another
                // refresh in the middle of the layout.
                if (syncingWidths_) return;
                const int col = table_->GridCol(section);
                Act([&] { grid_.UserSetColWidth(col, size * twips::kPerPixel); });
            });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridView::SnapToColumn);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        setFocus();
        // A press on a row header keeps the current column but moves off the fixed ones: with one
        // fixed column, column 3 stays 3 and column 0 becomes 1.
        const int col = std::max(grid_.Col(), grid_.FixedCols());
        Act([&] { grid_.UserClick(table_->GridRow(section), col); });
    });

    // A child of the viewport, so that the rectangles of cells place it without conversion. It
    // takes no focus, so pressing it does not pull the focus out of the grid.
    cellButton_ = new QToolButton(viewport());
    cellButton_->setObjectName(QStringLiteral("cellButton"));
    cellButton_->setFocusPolicy(Qt::NoFocus);
    cellButton_->hide();
    connect(cellButton_, &QToolButton::clicked, this, &GridView::PressCellButton);
    // A child of the view itself, since it lies over the corner between the headers, outside the
    // viewport. Until it exists updateGeometries, which Qt may call earlier, leaves it alone.
    corner_ = new QLabel(this);
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Comes last because it uses the button and the corner made above; laidOut_ is still false, so
    // it does the full layout.
    Refresh();
}

GridView::~GridView() = default;

// A cell too narrow for its text shows it whole in its tip; a row the window has a note about
// shows the note.
bool GridView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QString tip;
    if (index.isValid()) {
        tip = index.data(Qt::ToolTipRole).toString();
        const QString text = index.data(Qt::DisplayRole).toString();
        // The space an item leaves free at both sides of its text. With a metric of 2 it is 2 * (2
        // + 1) = 6, so a text of 95 pixels counts as cut in a column of 100.
        const int margin =
            2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        // The row's note goes first; the cut text is shown only where there is none.
        if (tip.isEmpty() &&
            fontMetrics().horizontalAdvance(text) + margin > visualRect(index).width())
            tip = text;
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
    return true;
}

// A fixed cell gives a negative table row or column and so an invalid index; callers need not
// check for it first, but must expect it.
QModelIndex GridView::IndexOf(int row, int col) const {
    return table_->index(table_->TableRow(row), table_->TableCol(col));
}

// Empty for a cell that has no valid index or whose column is hidden; for a merged cell it is the
// rectangle of the whole block.
QRect GridView::CellRect(int row, int col) const {
    return visualRect(IndexOf(row, col));
}

// On false, row and col keep the values they had.
bool GridView::GridCellAt(const QPoint& pos, int& row, int& col) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return false;
    row = table_->GridRow(index.row());
    col = table_->GridCol(index.column());
    return true;
}

// The follow-up runs after the action, so the widgets are matched to the state the action left.
// The editor may be created, replaced or dropped on the way: callers read editor_ again afterwards
// instead of keeping a pointer across the call.
void GridView::Act(const std::function<void()>& action) {
    RunUserAction(this, action);
    if (AfterAction)
        AfterAction();
    else
        Refresh();
}

void GridView::Refresh() {
    const GridChanges changes = grid_.TakeChanges();
    // Must come before anything that asks for indices or row positions: until then the table still
    // has the rows from before the changes.
    const bool reset = table_->Apply(changes);
    // Captions (the fixed rows' cells) size the columns too.
    const bool captions = changes.cells && changes.block.Row1 < grid_.FixedRows();
    // The font is compared with the one last laid out, beside the changes the model reports.
    // Whatever is listed here can move or resize cells; plain cell changes take the cheaper
    // repaint below.
    const bool relayout = !laidOut_ || reset || changes.settings || !changes.rows.empty() ||
                          captions || !(grid_.font == laidOutFont_);
    if (relayout) {
        SyncLayout();
        viewport()->update();
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    } else if (changes.cells) {
        RepaintCells(changes.block);
    }
    SyncSpans(relayout);
    SyncCurrent();
    SyncEditor();
    SyncCellButton();
    // After the button and the editor are settled, because the editor gives up the width of a
    // visible button.
    PlaceOverlays();
    if (relayout) ReportScrollRanges();
    if (relayout || changes.cells) SyncCorner();
}

// With no rows it gives {1, 0}, so loops from first to last do not run. Where the rows end above
// the lower edge, rowAt answers -1 and the last row is taken: one fixed row and five table rows in
// a tall view give {1, 5}.
std::pair<int, int> GridView::DrawnRows() const {
    const int count = table_->rowCount();
    if (count == 0) return {1, 0};
    const int top = std::max(rowAt(0), 0);
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0) bottom = count - 1;
    // The grid may have lost rows that the table still shows until the next refresh.
    return {table_->GridRow(top), std::min(table_->GridRow(bottom), grid_.Rows() - 1)};
}

void GridView::RepaintCells(const CellRange& block) {
    // Fixed cells are drawn by the headers, not by the viewport, so a block that reaches into them
    // repaints those too.
    if (block.Row1 < grid_.FixedRows()) horizontalHeader()->viewport()->update();
    if (block.Col1 < grid_.FixedCols()) verticalHeader()->viewport()->update();
    const auto [top, bottom] = DrawnRows();
    // The block is cut to the scrollable rows on screen: with rows 20 to 45 drawn, a block of rows
    // 0 to 30 repaints 20 to 30, and one of rows 50 to 60 nothing.
    const int first = std::max({block.Row1, top, grid_.FixedRows()});
    const int last = std::min(block.Row2, bottom);
    if (first > last || block.Col2 < grid_.FixedCols()) return;
    if (block.Row1 == block.Row2 && block.Col1 == block.Col2) {
        viewport()->update(CellRect(block.Row1, block.Col1));
        return;
    }
    // A band of whole rows: it takes in merged blocks and hidden columns alike.
    const int y1 = rowViewportPosition(table_->TableRow(first));
    const int y2 = rowViewportPosition(table_->TableRow(last)) + rowHeight(table_->TableRow(last));
    viewport()->update(QRect(0, y1, viewport()->width(), y2 - y1));
}

void GridView::SyncCorner() {
    QStringList parts;
    // A text found in several fixed cells is taken once, so a caption repeated over two fixed rows
    // does not stand twice in the corner.
    for (int r = 0; r < grid_.FixedRows(); ++r)
        for (int c = 0; c < grid_.FixedCols() && c < grid_.Cols(); ++c)
            if (!grid_.IsColHidden(c) && !grid_.TextMatrix(r, c).isEmpty() &&
                !parts.contains(grid_.TextMatrix(r, c)))
                parts << grid_.TextMatrix(r, c);
    corner_->setText(parts.join(QLatin1Char('\n')));
    corner_->setFont(horizontalHeader()->font());
    const bool shown = verticalHeader()->isVisible() && horizontalHeader()->isVisible();
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->setVisible(shown && !parts.isEmpty());
    corner_->raise();
}

// Each setting is applied only when it differs: some cost a pass over every row.
void GridView::SyncLayout() {
    laidOut_ = true;
    laidOutFont_ = grid_.font;
    const QFont screenFont = ScreenFont(grid_.font);
    if (font() != screenFont) setFont(screenFont);
    // Pixel widths by table column; hidden columns stay 0 and are passed over when the widths are
    // set.
    std::vector<int> widths(std::size_t(table_->columnCount()), 0);
    for (int j = 0; j < table_->columnCount(); ++j) {
        const int col = table_->GridCol(j);
        const bool hidden = grid_.IsColHidden(col);
        if (isColumnHidden(j) != hidden) setColumnHidden(j, hidden);
        if (!hidden) widths[std::size_t(j)] = Pixels(grid_.EffectiveColWidth(col));
    }
    FitHeaderCaptions(*horizontalHeader(), font(), widths);  // no caption is cut
    // Held only around the loop that sets widths, so that the resize handler does not take them
    // for the user's.
    syncingWidths_ = true;
    for (int j = 0; j < table_->columnCount(); ++j)
        if (!isColumnHidden(j) && columnWidth(j) != widths[std::size_t(j)])
            setColumnWidth(j, widths[std::size_t(j)]);
    syncingWidths_ = false;
    const int fixedRows = grid_.FixedRows();
    horizontalHeader()->setVisible(fixedRows > 0);
    int headerHeight = 0;
    for (int r = 0; r < fixedRows; ++r) headerHeight += Pixels(grid_.RowHeight(r));
    // The header is as high as all fixed rows together, but at least 20 pixels, so very low rows
    // still leave room for a caption.
    headerHeight = std::max(headerHeight, 20);
    if (horizontalHeader()->minimumHeight() != headerHeight)
        horizontalHeader()->setMinimumHeight(headerHeight);

    int rowHeaderWidth = 0;
    // The row headers stand for all visible fixed columns, so their width is the sum; when it is 0
    // the header is hidden instead of being given no width.
    for (int c = 0; c < grid_.FixedCols(); ++c)
        if (!grid_.IsColHidden(c)) rowHeaderWidth += Pixels(grid_.EffectiveColWidth(c));
    verticalHeader()->setVisible(rowHeaderWidth > 0);
    if (rowHeaderWidth > 0 && verticalHeader()->width() != rowHeaderWidth)
        verticalHeader()->setFixedWidth(rowHeaderWidth);
    // The rows share one height, that of the first scrollable row, and at least 16 pixels. Setting
    // it as the default size avoids a call for each row.
    const int rowHeight = grid_.Rows() > fixedRows ? grid_.RowHeight(fixedRows) : kDefaultRowHeight;
    const int sectionSize = std::max(Pixels(rowHeight), 16);
    if (verticalHeader()->defaultSectionSize() != sectionSize)
        verticalHeader()->setDefaultSectionSize(sectionSize);
}

void GridView::SyncSpans(bool force) {
    std::vector<CellRange> spans;
    if (grid_.MergeCells) {
        const auto [top, bottom] = DrawnRows();
        const int cols = grid_.Cols();
        // One mark for each cell of the drawn rows, row after row: with top 20 and 6 columns, cell
        // (22, 3) is mark 2 * 6 + 3 = 15. With no rows drawn the size is 0.
        std::vector<char> covered(std::size_t(std::max(bottom - top + 1, 0)) * cols);
        for (int row = top; row <= bottom; ++row) {
            for (int col = grid_.FixedCols(); col < cols; ++col) {
                if (covered[std::size_t(row - top) * cols + col]) continue;
                const CellRange range = grid_.MergedRangeWithin(row, col, top, bottom);
                // A block is recorded from its upper left cell only, and a single cell needs no
                // span.
                if (range.Row1 != row || range.Col1 != col) continue;
                if (range.Row1 == range.Row2 && range.Col1 == range.Col2) continue;
                // Marked cells are skipped later, so the model is not asked again for the same
                // block and no two spans overlap.
                for (int r = range.Row1; r <= range.Row2; ++r)
                    for (int c = range.Col1; c <= range.Col2; ++c)
                        covered[std::size_t(r - top) * cols + c] = 1;
                spans.push_back(range);
            }
        }
    }
    // Scrolling calls this again and again; setting equal spans anew would only cost time. After a
    // relayout the comparison is not enough, since Qt may have moved its own spans.
    if (!force && spans == spans_) return;
    clearSpans();
    for (const CellRange& range : spans)
        setSpan(table_->TableRow(range.Row1), table_->TableCol(range.Col1),
                range.Row2 - range.Row1 + 1, range.Col2 - range.Col1 + 1);
    spans_ = std::move(spans);
}

void GridView::SyncCurrent() {
    const int row = grid_.Row();
    const int col = grid_.Col();
    const bool onCell = row >= grid_.FixedRows() && col >= grid_.FixedCols() &&
                        row < grid_.Rows() && col < grid_.Cols();
    // The model's current cell may be a fixed one or lie outside the grid; the table has no index
    // for it, so nothing is shown as current or selected.
    if (!onCell) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex current = IndexOf(row, col);
    // Read before the current index is set, for the scrolling at the end.
    const bool moved = selectionModel()->currentIndex() != current;
    // Sets the current cell without touching the selection, which is then taken from the model's
    // own range.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const CellRange sel = grid_.Selection();
    // The part of the selection in fixed cells is cut off, as those have no index; if no valid
    // range is left, the current cell alone is selected.
    const QModelIndex first =
        IndexOf(std::max(sel.Row1, grid_.FixedRows()), std::max(sel.Col1, grid_.FixedCols()));
    const QModelIndex last = IndexOf(sel.Row2, sel.Col2);
    if (first.isValid() && last.isValid())
        selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    // Only after a move: otherwise any refresh would pull the view back to the current cell after
    // the user had scrolled away from it.
    if (moved) scrollTo(current);
}

void GridView::SyncEditor() {
    const bool editing = grid_.IsEditing();
    const bool sameCell =
        editor_ && editing && editorRow_ == grid_.EditRow() && editorCol_ == grid_.EditCol();
    // The focus is asked for before hiding, which would pass it on. The editor is deleted later,
    // not at once, because this may run inside one of its own signals: a typed character leads
    // through Act and Refresh to here.
    if (editor_ && !sameCell) {
        const bool hadFocus = editor_->hasFocus() || editor_->isAncestorOf(focusWidget());
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
        if (hadFocus) setFocus();
    }
    if (!editing) return;

    const int col = grid_.EditCol();
    if (!editor_) {
        editorRow_ = grid_.EditRow();
        editorCol_ = col;
        if (grid_.ColReferenceType(col) == kReferenceDropDown) {
            auto* combo = new QComboBox(viewport());
            combo->setObjectName(QStringLiteral("cellEditor"));
            // This signal comes from a user's choice and not from setCurrentIndex, so matching the
            // combo to the model below does not choose again.
            connect(combo, &QComboBox::activated, this, [this, combo](int i) {
                // Copied first, because the refresh after the action may refill or drop the combo.
                const QString entry = combo->itemText(i);
                Act([&] { grid_.UserChoose(entry); });
            });
            editor_ = combo;
        } else {
            auto* line = new QLineEdit(viewport());
            line->setObjectName(QStringLiteral("cellEditor"));
            line->setFrame(false);
            LimitCharacters(*line, grid_.ColMaxLength(col),
                            ValidatorFor(grid_.ColEditType(col), grid_.ColDecimals(col), line));
            line->setText(grid_.EditText());
            if (grid_.ColScanField(col)) KeepInputMethodOut(*line);
            // Sent for the user's typing only; the setText calls here do not come back as input.
            connect(line, &QLineEdit::textEdited, this,
                    [this](const QString& text) { Act([&] { grid_.UserType(text); }); });
            editor_ = line;
        }
        editor_->setFont(font());
        editor_->installEventFilter(this);
        // Placed before it is shown, so that it does not appear at the viewport's corner for a
        // moment.
        PlaceOverlays();
        editor_->show();
        editor_->setFocus();
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data())) {
        // The model may have kept something other than what was typed, and then its text wins.
        // Equal text is left alone, since setText would move the cursor to the end.
        if (line->text() != grid_.EditText()) line->setText(grid_.EditText());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor_.data())) {
        const QStringList list = grid_.DropDownList();
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        // The entries are replaced only when they differ, so a refresh does not clear a list the
        // user has open.
        if (shown != list) {
            combo->clear();
            combo->addItems(list);
        }
        combo->setCurrentIndex(combo->findText(grid_.EditText()));
        // The request is used up here, once the combo exists and is filled, so later refreshes do
        // not open the list again.
        if (popupPending_) {
            popupPending_ = false;
            combo->showPopup();
        }
    }
}

void GridView::SyncCellButton() {
    const int row = grid_.Row();
    const int col = grid_.Col();
    const bool onCell = row >= grid_.FixedRows() && col >= grid_.FixedCols() &&
                        row < grid_.Rows() && col < grid_.Cols();
    // The column is asked for its kind only when the current cell is a scrollable one within the
    // grid.
    const int kind = onCell ? grid_.ColReferenceType(col) : kReferenceNone;
    // The combo in the cell has an arrow of its own, so the button gives way to it.
    const bool comboOpen = grid_.IsEditing() && kind == kReferenceDropDown;
    const bool show = onCell && HasCellButton(kind) && !grid_.ReadOnly && grid_.Enabled &&
                      !comboOpen && !grid_.IsColHidden(col);
    cellButton_->setText(kind == kReferencePickButton ? QStringLiteral("…") : QStringLiteral("▾"));
    cellButton_->setVisible(show);
}

void GridView::PlaceOverlays() {
    QRect cell;
    if (grid_.Row() < grid_.Rows() && grid_.Col() < grid_.Cols())
        cell = CellRect(grid_.Row(), grid_.Col());
    int buttonWidth = 0;
    // Visible relative to the view: the button must be placed even while the window is not yet on
    // screen.
    if (cellButton_->isVisibleTo(this) && cell.isValid()) {
        // As wide as the cell is high, up to 22 pixels. QRect's right is the last pixel inside: a
        // cell from 100 to 179 and 18 high puts the button on 162 to 179 and leaves the editor 100
        // to 161.
        buttonWidth = std::min(cell.height(), 22);
        cellButton_->setGeometry(cell.right() - buttonWidth + 1, cell.top(), buttonWidth,
                                 cell.height());
    }
    if (editor_) {
        QRect rect = CellRect(editorRow_, editorCol_);
        if (editorRow_ == grid_.Row() && editorCol_ == grid_.Col())
            rect.setRight(rect.right() - buttonWidth);
        editor_->setGeometry(rect);
    }
}

void GridView::ReportScrollRanges() {
    // Brings the headers and bars up to date first; their ranges may still be those from before
    // the layout.
    updateGeometries();
    // A bar that cannot move is reported as an empty range. Otherwise columns of 1000 pixels in a
    // viewport of 780 report 220, turned into twips.
    auto range = [](const QScrollBar* bar, int pixels) {
        return bar->maximum() > bar->minimum() && pixels > 0
                   ? ScrollRange{0, twips::FromPixels(pixels)}
                   : ScrollRange{};
    };
    // Sideways the bar may reach past the columns, to the last one's start: the model is told
    // the width hidden beside.
    const QScrollBar* vertical = verticalScrollBar();
    grid_.SetScrollRanges(
        range(horizontalScrollBar(), horizontalHeader()->length() - viewport()->width()),
        range(vertical, vertical->maximum() - vertical->minimum()));
}

void GridView::BeginEditFromUser(const QString& typed, bool keepText) {
    if (grid_.ColReferenceType(grid_.Col()) == kReferenceDropDown) {
        OpenDropDown();
        return;
    }
    Act([&] {
        // The model may refuse the edit, and then the typed text is dropped. Otherwise it replaces
        // the cell's text unless keepText is set.
        if (!grid_.UserBeginEdit()) return;
        if (!keepText) grid_.UserType(typed);
    });
    // The line edit is made by the refresh in Act, so it can only be looked up after it.
    if (keepText)
        if (auto* line = qobject_cast<QLineEdit*>(editor_.data())) line->selectAll();
}

void GridView::OpenDropDown() {
    Act([&] {
        grid_.UserOpenDropDown();
        // Set inside the action, because the refresh that follows it is what opens the popup in
        // SyncEditor; set after Act, it would wait for the next refresh.
        popupPending_ = grid_.IsDropDownOpen();
    });
}

void GridView::ChooseDate() {
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    const QDate shown = QDate::fromString(grid_.Text(), QStringLiteral("yyyy-MM-dd"));
    // A cell text that is not such a date leaves the calendar on its default day.
    if (shown.isValid()) calendar->setSelectedDate(shown);
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    QDate chosen;
    // Closing the menu ends exec below. If the menu is left in another way, chosen stays invalid
    // and the model is not touched.
    connect(calendar, &QCalendarWidget::clicked, &menu, [&](QDate date) {
        chosen = date;
        menu.close();
    });
    menu.exec(cellButton_->mapToGlobal(QPoint(0, cellButton_->height())));
    if (!chosen.isValid()) return;
    Act([&] {
        if (grid_.UserBeginEdit()) grid_.UserType(chosen.toString(QStringLiteral("yyyy-MM-dd")));
    });
}

// The button stands on the current cell, so the current column decides what it does.
void GridView::PressCellButton() {
    switch (grid_.ColReferenceType(grid_.Col())) {
        case kReferencePickButton:
            Act([&] { grid_.UserPressCellButton(); });
            break;
        case kReferenceDateButton:
            ChooseDate();
            break;
        case kReferenceDropDown:
            OpenDropDown();
            break;
        default:
            break;
    }
}

// The base class is not called: it would set a current cell and selection of its own beside the
// model's. A press beside the cells only takes the focus.
void GridView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    int row = 0, col = 0;
    if (!GridCellAt(event->position().toPoint(), row, col)) return;
    Act([&] { grid_.UserClick(row, col); });
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0, col = 0;
    if (!GridCellAt(event->position().toPoint(), row, col)) return;
    const bool wasEditing = grid_.IsEditing();
    Act([&] {
        grid_.UserDblClick(row, col);
        // Set before the refresh that opens the popup, as in OpenDropDown, and only for a list
        // this double click opened.
        popupPending_ = !wasEditing && grid_.IsDropDownOpen();
    });
    // An edit the double click began starts with the cell's text selected.
    if (!wasEditing && grid_.IsEditing())
        if (auto* line = qobject_cast<QLineEdit*>(editor_.data())) line->selectAll();
}

// Keys reach the grid model through the form (FormView hands every key to it first); what
// comes here is what the model left: typing, the edit and list keys, and Tab.
void GridView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const int shift = HostShift(event->modifiers());
    const int kind = grid_.ColReferenceType(grid_.Col());
    if (key == Qt::Key_F2 && shift == 0) {
        BeginEditFromUser(QString(), true);
        return;
    }
    if (kind == kReferenceDropDown &&
        (key == Qt::Key_F4 || (key == Qt::Key_Down && (shift & keys::AltMask)))) {
        OpenDropDown();
        return;
    }
    const QString text = event->text();
    // Ctrl and Alt combinations are not typing, even where the key event carries a text.
    const bool printable =
        !text.isEmpty() && text.at(0).isPrint() && !(shift & (keys::CtrlMask | keys::AltMask));
    if (printable) {
        if (editor_) {
            // The same event is sent on, so the character that brings the focus back to the editor
            // is not lost.
            editor_->setFocus();  // the cell in edit takes what is typed
            QCoreApplication::sendEvent(editor_, event);
            return;
        }
        BeginEditFromUser(text, false);
        return;
    }
    // A key with a host code, Tab apart, stops here; otherwise QTableView could act on it and move
    // its current cell away from the model's.
    if (HostKeyCode(key) == 0 || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        QTableView::keyPressEvent(event);  // focus moves on
}

bool GridView::EditorKey(QKeyEvent* event) {
    const int key = event->key();
    const bool isCombo = qobject_cast<QComboBox*>(editor_.data()) != nullptr;
    // These keys go through the model, so that it knows the list is open; answering true keeps the
    // combo from handling them as well.
    if (isCombo &&
        (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)))) {
        OpenDropDown();
        return true;
    }
    return false;
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress)
        return EditorKey(static_cast<QKeyEvent*>(event));
    return QTableView::eventFilter(watched, event);
}

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The spans are cut to the rows drawn, so other rows in view need other spans; the editor and
    // button have to follow their cell.
    SyncSpans();
    PlaceOverlays();
}

// The headers take their sizes here: the caption above the row headers follows them, so that
// it shows from the start.
void GridView::updateGeometries() {
    QTableView::updateGeometries();
    // After the base class, which sets the scroll range anew and would undo the snapped end.
    SnapScrollRange();
    if (corner_) SyncCorner();
}

// With columns starting at 0, 100 and 180, position 130 gives 180 forward and 100 backward, and
// 100 gives 100 either way. Beyond the last start it gives 180, with no visible column 0. Hidden
// columns are passed over.
int GridView::ColumnStartFrom(int position, bool forward) const {
    const QHeaderView* header = horizontalHeader();
    int before = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section)) continue;
        const int start = header->sectionPosition(section);
        if (start >= position) return forward || start == position ? start : before;
        before = start;
    }
    return before;
}

// Sideways the view stops at column starts, so that no sliver of a column stands beside the
// row headers: a move goes on to the next start the way it went, and the right end is the
// first start from which the last column shows whole.
void GridView::SnapToColumn(int value) {
    // The direction is that from the last snapped place: from 100 a move to 130 goes on to 180,
    // from 180 a move to 130 goes back to 100. setValue calls this once more, now with a column's
    // start, which snaps to itself and ends it.
    const int snapped = ColumnStartFrom(value, value > shownLeft_);
    shownLeft_ = snapped;
    if (snapped != value) horizontalScrollBar()->setValue(snapped);
}

void GridView::SnapScrollRange() {
    // Where all columns fit, the range stays as Qt set it. With starts 0, 100 and 180, a total of
    // 300 and a viewport of 170, 130 pixels are hidden and the range ends at 180, where the last
    // column shows whole.
    const int hidden = horizontalHeader()->length() - viewport()->width();
    if (hidden <= 0) return;
    QScrollBar* bar = horizontalScrollBar();
    const int end = ColumnStartFrom(hidden, true);
    if (bar->maximum() != end) bar->setMaximum(end);
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // A new height draws other rows, which changes the cut of the spans; the model's scroll ranges
    // depend on the new size too.
    SyncSpans();
    PlaceOverlays();
    SyncCorner();
    ReportScrollRanges();
}

}  // namespace tessarin::gui
