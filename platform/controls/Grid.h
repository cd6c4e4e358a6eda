#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/Control.h"
#include "controls/GridCells.h"
#include "controls/GridChanges.h"
#include "controls/GridRowSource.h"

namespace tessarin::controls {

// The separator of a GS1 scan's variable-length values, as a scanner types it (Ctrl+]).
inline constexpr QChar kGroupSeparator = QChar(0x1D);

// Alignments of columns and cells.
constexpr int kAlignLeft = 1;
constexpr int kAlignCentre = 4;
constexpr int kAlignRight = 7;

// Reference kinds of a column (the button or list a cell in edit offers).
constexpr int kReferenceNone = 0;
constexpr int kReferencePickButton = 1;  // raises CellButtonClick
constexpr int kReferenceNumberButton = 2;
constexpr int kReferenceDateButton = 3;
constexpr int kReferenceDropDown = 4;  // raises BeforeDropDown

// Input kinds of a column.
constexpr int kInputText = 0;
constexpr int kInputText1 = 1;
constexpr int kInputText2 = 2;
constexpr int kInputWholeNumber = 3;
constexpr int kInputNumber = 4;
constexpr int kInputDate = 5;

constexpr int kDefaultColWidth = 1200;  // what a column of width -1 takes on screen
constexpr int kDefaultRowHeight = 285;

// A scroll bar's range; 0..0 (no scroll bar) and 0..100 (never set) both mean "none".
struct ScrollRange {
    int Min = 0;
    int Max = 0;
    bool operator==(const ScrollRange&) const = default;
};

// The host's grid control: a table of text cells with fixed header rows and columns, a current
// cell, a cell edit that is validated when it ends, and per-column settings. Rows and columns
// count from 0, fixed ones included. Reading or writing a cell that does not exist raises a
// ComponentError.
//
// Writes by the window (SetRow, SetCol, SetRows, RemoveItem, ...) that take the edited cell away
// drop an edit in progress: the cell keeps its stored text. Windows end edits with CommitEdit.
class Grid : public Control {
public:
    // A new grid has 2 rows and 2 columns, one of each fixed, and (1, 1) as its current cell.
    explicit Grid(QString name = {});

    // Counts.
    int Rows() const { return rows_; }
    void SetRows(int rows);  // drops or appends empty rows at the end
    int Cols() const { return cols_; }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);  // never more than Rows
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);  // never more than Cols

    // Cells.
    QString TextMatrix(int row, int col) const;
    // A row's texts as TextMatrix reads them, without finding the row again for each cell
    // (a list read front to back): valid until the grid's cells change.
    GridCells::RowTexts RowTexts(int row) const;
    void SetTextMatrix(int row, int col, const QString& text);
    void AddItem(const QString& tabSeparatedCells, int beforeRow = -1);  // -1: at the end
    void RemoveItem(int row);
    void Clear();  // every cell empty; counts and settings stay
    // Appends every row of the source at the end, as many AddItem calls would, without copying
    // them: grid column c of a new row shows field columnMap[c] of its source row (kNoField, or
    // a column past the map: empty). The grid holds the source while it shows any of its rows;
    // a row's texts are read when a cell is read and copied into the grid when one is written.
    // Raises no event.
    void LoadRows(std::shared_ptr<const GridRowSource> source, std::vector<int> columnMap);
    // Shows the rows a loaded source has gained since (a list still being counted), after the
    // last row of it the grid shows, as AddItem would; answers how many. Raises no event.
    int LoadGrownRows(const GridRowSource& source);
    // Entries holding the grid's rows: a loaded source's rows in a row take one however many.
    std::size_t RowEntries() const { return cells_.RowEntries(); }

    // Current cell and selection. Writing Row or Col moves the current cell and raises EnterCell
    // when the cell changes; the selection collapses onto the new current cell.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    CellRange Selection() const;  // normalised: Row1 <= Row2, Col1 <= Col2
    QString Text() const;         // the current cell's text (empty when there is no cell)
    void SetText(const QString& text);

    // Columns.
    int ColWidth(int col) const;  // as set: 0 hidden, -1 default
    void SetColWidth(int col, int width);
    int EffectiveColWidth(int col) const;  // -1 read as kDefaultColWidth
    bool IsColHidden(int col) const { return ColWidth(col) == 0; }
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int ColData(int col) const;
    void SetColData(int col, int data);
    int ColMaxLength(int col) const;  // 0: no limit
    void SetColMaxLength(int col, int length);
    int ColDecimals(int col) const;  // -1: any number of decimals
    void SetColDecimals(int col, int decimals);
    void SetColumnStyle(int col, int size, int referenceKind, int inputKind);
    int ColStyleSize(int col) const;
    int ColReferenceType(int col) const;
    void SetColReferenceType(int col, int referenceKind);
    int ColEditType(int col) const;
    void SetColEditType(int col, int inputKind);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    // A column of scanned texts: its cell editor takes no input method, and a typed text may
    // hold the GS separator (kGroupSeparator) of a GS1 scan.
    bool ColScanField(int col) const;
    void SetColScanField(int col, bool scanned);

    // Rows.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    // What a window tells about a row (why it is not stored): a view shows it as the row's tip
    // and marks the row; empty for none. It moves with its row.
    const QString& RowNote(int row) const;
    void SetRowNote(int row, const QString& note);

    // Cell alignment: of the current cell, or of any cell (its own, else its column's).
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    int CellAlignmentAt(int row, int col) const;
    void SetCellAlignmentAt(int row, int col, int alignment);  // the cursor stays

    // Merging: with MergeCells on, neighbouring cells of equal text merge along rows whose
    // MergeRow is set, else down columns whose MergeCol is set. Answers the block that the cell
    // belongs to (the cell alone when it merges with nothing).
    bool MergeCells = false;
    CellRange MergedRange(int row, int col) const;
    // The same block cut to rows firstRow..lastRow: what a view draws of it costs only the rows
    // it draws, however long the block.
    CellRange MergedRangeWithin(int row, int col, int firstRow, int lastRow) const;

    // While true the current cell cannot be edited; windows set it on entering a cell.
    bool ReadOnly = false;

    // Scroll bars: computed from content against Width/Height unless a view set them.
    ScrollRange HorizontalScrollRange() const;
    ScrollRange VerticalScrollRange() const;
    void SetScrollRanges(ScrollRange horizontal, ScrollRange vertical);
    void ClearScrollRangesOverride();

    // What changed since the last call, for a view to redraw only that (texts, rows, settings;
    // the current cell, the edit and the public flags a view reads anew every time).
    GridChanges TakeChanges();

    // The edit in progress.
    bool IsEditing() const { return editing_; }
    int EditRow() const { return editRow_; }
    int EditCol() const { return editCol_; }
    const QString& EditText() const { return editText_; }
    bool IsDropDownOpen() const { return dropDownOpen_; }
    const QStringList& DropDownList() const;       // of the current column
    bool RowEdited() const { return rowEdited_; }  // a cell of the current row was changed

    // Ends the edit in progress: puts the edited text into the cell and raises ValidateEdit.
    // Answers 1 when the handler refused it (any non-zero cancel): the edit stays open with the
    // user's text and the cell keeps its stored text. Otherwise the handler's final text stays in
    // the cell and the answer is 0; with no edit in progress the answer is 0.
    int CommitEdit();

    // Events; an unset event is not raised.
    std::function<void(QString& text, int& cancel, int row, int col)> ValidateEdit;
    std::function<void(QString& text, int row, int col)> CellButtonClick;
    std::function<void(int row, int col, QStringList& list)> BeforeDropDown;
    std::function<void(bool& changed)> EditChanged;
    std::function<void(int& cancel, int row, int& col)> ValidateRow;
    std::function<void()> EnterCell;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int& keyCode, int shift)> KeyDown;
    // The user gave a column another width (dragged or fitted its border).
    std::function<void(int col)> ColumnResized;

    // What the user does.
    // Moves the cursor: ends an edit (a refusal stops the move), raises ValidateRow when leaving
    // an edited row (a cancel keeps the cursor in the row, in the handler's column), then moves.
    // Answers whether the cursor reached the cell.
    bool UserMoveTo(int row, int col);
    bool UserBeginEdit();  // refused when ReadOnly, disabled, on fixed cells or hidden columns
    // Replaces the edit text; answers whether all was taken. A text that no field may hold
    // (a NUL, a control character, a broken UTF-16 sequence) is refused as ComponentError.
    bool UserType(const QString& text);
    bool UserCommit();      // leaves the cell: CommitEdit() == 0
    void UserCancelEdit();  // drops the edit; the cell keeps its stored text
    bool UserEdit(int row, int col, const QString& text);  // move, begin, type, commit
    bool UserPressCellButton();                            // pick button of the current cell
    QStringList UserOpenDropDown();                        // drop-down list of the current cell
    bool UserChoose(const QString& entry);                 // an entry of the open drop-down
    void UserClick(int row, int col);
    // Gives a shown column the width (twips) the user dragged or fitted it to; ColumnResized.
    void UserSetColWidth(int col, int width);
    // Raises DblClick; a grid without a DblClick handler starts editing the cell (a drop-down
    // cell opens its list).
    void UserDblClick(int row, int col);
    // Raises KeyDown, then, unless the handler consumed the key (set it to 0) or itself moved
    // the cursor, ended the edit or sent keys, runs the default: arrows, Home and End move
    // within the scrollable cells; PageUp and PageDown by the rows that fit the grid's height;
    // Enter ends the edit and goes to the next cell, wrapping to the next row; Escape drops
    // the edit; Ctrl+Home and Ctrl+End go to the first and the last row. Other keys with Ctrl
    // or Alt have no default. Answers whether the grid used the key
    // (the handler consumed or acted on it, or it has a default).
    bool SendKey(int keyCode, int shift = 0);
    // A key from the form while the grid is its active control: while a cell is in edit, its
    // edit box keeps every key but Enter, Escape and, outside a drop-down list, Up and Down;
    // the grid takes the others through SendKey and consumes what it used.
    void FormKeyDown(int& keyCode, int shift) override;

private:
    struct Column {
        int width = -1;
        int alignment = kAlignLeft;
        int data = 0;
        int maxLength = 0;
        int decimals = -1;
        int styleSize = 0;
        int referenceType = kReferenceNone;
        int editType = kInputText;
        bool merge = false;
        bool scanField = false;
        QStringList dropDown;
    };
    void CheckCell(int row, int col) const;
    void WriteCell(int row, int col, const QString& text);  // noted as a change
    void CheckRow(int row) const;
    void CheckCol(int col) const;
    void MoveCurrent(int row, int col);  // raises EnterCell when the cell changes
    void ClampCurrent();                 // after counts shrink; raises nothing
    void ClampFixedRows();               // after rows are taken away
    void EndEdit();
    // Puts back a cell's stored text after an event saw it provisionally, unless rewritten.
    void RestoreProvisional(int row, int col, const QString& original, const QString& provisional);
    void SetEditText(const QString& text);
    bool DefaultKey(int keyCode);
    int RowsPerPage() const;                       // data rows that fit the grid's height, less one
    int NextVisibleCol(int from, int step) const;  // -1 when none

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    GridCells cells_{kDefaultRowHeight};
    std::vector<Column> columns_;
    GridChanges changes_;  // since a view last took them

    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int colSel_ = 0;

    bool editing_ = false;
    bool committing_ = false;
    int editRow_ = 0;
    int editCol_ = 0;
    QString editText_;
    bool dropDownOpen_ = false;
    bool rowEdited_ = false;

    bool scrollOverride_ = false;
    ScrollRange hScroll_;
    ScrollRange vScroll_;

    // Counts cursor moves, ended edits and sent keys, to tell a KeyDown handler that navigated.
    std::uint64_t interventions_ = 0;
};

}  // namespace tessarin::controls
