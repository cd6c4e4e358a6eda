// The grid's user protocol: moving the cursor, editing a cell, its buttons and lists, keys.
#include <algorithm>

#include "controls/Grid.h"
#include "controls/TypedText.h"
#include "core/Keys.h"
#include "core/TextCheck.h"

namespace tessarin::controls {

// Moves the cursor without asking ValidateEdit or ValidateRow. A running edit is dropped, not
// committed, when the cell changes. The counter goes up even if the cursor stays, so that SendKey
// notices a handler's move.
void Grid::MoveCurrent(int row, int col) {
    ++interventions_;
    const bool changed = row != row_ || col != col_;
    if (editing_ && changed) EndEdit();
    if (row != row_) rowEdited_ = false;
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    if (changed && EnterCell) EnterCell();
}

// Undoes a text written only for a handler to see. If the handler removed the cell or wrote
// another text into it, that result stands.
void Grid::RestoreProvisional(int row, int col, const QString& original,
                              const QString& provisional) {
    if (row < rows_ && col < cols_ && cells_.Text(row, col) == provisional)
        WriteCell(row, col, original);
}

void Grid::EndEdit() {
    editing_ = false;
    dropDownOpen_ = false;
    editText_.clear();
}

void Grid::SetEditText(const QString& text) {
    if (text == editText_) return;
    editText_ = text;
    if (EditChanged) {
        bool changed = true;
        EditChanged(changed);
    }
}

// Answers 1 when ValidateEdit cancelled, otherwise 0, also when there was nothing to commit. A
// commit started inside the ValidateEdit handler answers 0 at once, so a move made there is not
// validated again.
int Grid::CommitEdit() {
    if (!editing_ || committing_) return 0;
    ++interventions_;
    // Kept in locals, as the handler may move the cursor or start another edit.
    const int row = editRow_;
    const int col = editCol_;
    const QString edited = editText_;
    dropDownOpen_ = false;
    const QString original = cells_.Text(row, col);
    WriteCell(row, col, edited);  // the handler finds the edited text in the cell
    QString text = edited;
    int cancel = 0;
    if (ValidateEdit) {
        committing_ = true;
        try {
            ValidateEdit(text, cancel, row, col);
        } catch (...) {
            // Left set, the flag would make later commits return 0 without writing.
            committing_ = false;
            RestoreProvisional(row, col, original, edited);
            throw;
        }
        committing_ = false;
    }
    if (cancel != 0) {
        RestoreProvisional(row, col, original, edited);
        if (editing_) editText_ = edited;
        return 1;
    }
    if (editing_ && editRow_ == row && editCol_ == col) EndEdit();
    // The handler may have redrawn the grid: the cell may be gone or rewritten.
    if (row < rows_ && col < cols_) {
        // Say the cell held "5", "7" was typed and the handler made it "7.00": the cell goes 5, 7,
        // 7.00 and the row counts as edited. If the handler puts "5" back, this commit does not
        // mark the row.
        if (text != edited) WriteCell(row, col, text);
        if (row == row_ && cells_.Text(row, col) != original) rowEdited_ = true;
    }
    return 0;
}

// The edit is committed first, as that may mark the row as edited; then ValidateRow is asked if
// the row changes, and the cursor moves last. A refusal at either step answers false. Going to the
// cell being edited leaves the edit open.
bool Grid::UserMoveTo(int row, int col) {
    const auto exists = [this](int r, int c) { return r >= 0 && r < rows_ && c >= 0 && c < cols_; };
    if (!exists(row, col)) return false;
    if (editing_) {
        if (row == editRow_ && col == editCol_) return true;
        if (CommitEdit() != 0) return false;
    }
    if (row != row_ && rowEdited_ && ValidateRow) {
        int cancel = 0;
        int stayCol = col_;
        ValidateRow(cancel, row_, stayCol);
        if (cancel != 0) {
            // The handler may choose another column of the row. rowEdited_ survives a move within
            // the row, so the next try to leave asks again.
            if (exists(row_, stayCol)) MoveCurrent(row_, stayCol);
            return false;
        }
    }
    // The handlers may have redrawn the grid: the target cell may be gone.
    if (!exists(row, col)) return false;
    MoveCurrent(row, col);
    return row_ == row && col_ == col;
}

bool Grid::UserBeginEdit() {
    if (editing_) return true;
    if (!Enabled || ReadOnly || rows_ == 0 || cols_ == 0) return false;
    if (row_ < fixedRows_ || col_ < fixedCols_ || IsColHidden(col_)) return false;
    editing_ = true;
    editRow_ = row_;
    editCol_ = col_;
    editText_ = cells_.Text(row_, col_);
    dropDownOpen_ = false;
    return true;
}

bool Grid::UserType(const QString& text) {
    if (!UserBeginEdit()) return false;
    const Column& column = columns_[editCol_];
    // A scanned text keeps the GS separator of a GS1 scan; nothing else of its kind.
    CheckTyped(column.scanField ? QString(text).remove(kGroupSeparator) : text);
    bool allTaken = true;
    SetEditText(TakeTyped(text, column.editType, column.maxLength, column.decimals, allTaken));
    return allTaken;
}

bool Grid::UserCommit() {
    return CommitEdit() == 0;
}

void Grid::UserCancelEdit() {
    EndEdit();
}

bool Grid::UserEdit(int row, int col, const QString& text) {
    if (!UserMoveTo(row, col) || !UserBeginEdit()) return false;
    // Whether all characters were taken is not passed on: what was taken is committed.
    UserType(text);
    return UserCommit();
}

bool Grid::UserPressCellButton() {
    if (cols_ == 0 || ColReferenceType(col_) != kReferencePickButton || !UserBeginEdit())
        return false;
    const int row = editRow_;
    const int col = editCol_;
    // The handler finds the text typed so far in the cell, as in ValidateEdit.
    const QString original = cells_.Text(row, col);
    const QString typed = editText_;
    WriteCell(row, col, typed);
    QString text = typed;
    if (CellButtonClick) {
        try {
            CellButtonClick(text, row, col);
        } catch (...) {
            RestoreProvisional(row, col, original, typed);
            throw;
        }
    }
    // Put back even after success: the picked text goes into the edit and reaches the cell by a
    // commit. With "A1" in the cell, "B" typed and "B200" picked, the cell goes A1, B, A1 while
    // the edit holds B200.
    RestoreProvisional(row, col, original, typed);
    if (!editing_ || editRow_ != row || editCol_ != col) return false;
    SetEditText(text);
    return true;
}

QStringList Grid::UserOpenDropDown() {
    if (cols_ == 0 || ColReferenceType(col_) != kReferenceDropDown || !UserBeginEdit()) return {};
    const int row = editRow_;
    const int col = editCol_;
    QStringList list = columns_[col].dropDown;
    if (BeforeDropDown) BeforeDropDown(row, col, list);
    if (col >= cols_) return {};
    columns_[col].dropDown = list;
    // The handler may have ended the edit or moved it, and then no list is open.
    dropDownOpen_ = editing_ && editRow_ == row && editCol_ == col;
    return list;
}

bool Grid::UserChoose(const QString& entry) {
    if (!dropDownOpen_ || !editing_ || !DropDownList().contains(entry)) return false;
    dropDownOpen_ = false;
    SetEditText(entry);
    return true;
}

void Grid::UserClick(int row, int col) {
    if (UserMoveTo(row, col) && Click) Click();
}

void Grid::UserSetColWidth(int col, int width) {
    if (col < 0 || col >= Cols() || IsColHidden(col) || width <= 0 || width == ColWidth(col))
        return;
    SetColWidth(col, width);
    if (ColumnResized) ColumnResized(col);
}

void Grid::UserDblClick(int row, int col) {
    if (!UserMoveTo(row, col)) return;
    if (DblClick) {
        DblClick();
    } else if (!editing_) {
        if (ColReferenceType(col_) == kReferenceDropDown)
            UserOpenDropDown();
        else
            UserBeginEdit();
    }
}

namespace {
// The keys that have a default, whether or not it can move the cursor this time.
bool HasDefault(int keyCode) {
    switch (keyCode) {
        case keys::Right:
        case keys::Left:
        case keys::Up:
        case keys::Down:
        case keys::Home:
        case keys::End:
        case keys::PageUp:
        case keys::PageDown:
        case keys::Enter:
        case keys::Escape:
            return true;
        default:
            return false;
    }
}
}  // namespace

bool Grid::SendKey(int keyCode, int shift) {
    // If a KeyDown handler moves the cursor or commits an edit, the number differs afterwards and
    // the default is left out, so one key does not move twice.
    const auto before = ++interventions_;
    int key = keyCode;
    if (KeyDown) KeyDown(key, shift);
    if (key == 0 || interventions_ != before) return true;
    if (shift == keys::CtrlMask && (key == keys::Home || key == keys::End)) {
        // As in a spreadsheet: Ctrl+Home and Ctrl+End go to the first and the last row.
        const int target = key == keys::Home ? fixedRows_ : rows_ - 1;
        // With 1 fixed row among 10 the targets are rows 1 and 9. A cursor already there still
        // counts as handled.
        if (target >= fixedRows_ && target != row_) UserMoveTo(target, col_);
        return target >= fixedRows_;
    }
    if (shift & (keys::CtrlMask | keys::AltMask)) return false;
    DefaultKey(key);
    // DefaultKey's answer is not used: Right in the last column moves nothing, yet the key counts
    // as taken.
    return HasDefault(key);
}

void Grid::FormKeyDown(int& keyCode, int shift) {
    if (editing_) {
        const bool dropDown = ColReferenceType(editCol_) == kReferenceDropDown;
        // During an edit, Left, Right, Home and End are not taken by the grid, nor are Up and Down
        // in a drop-down column.
        const bool forGrid = keyCode == keys::Enter || keyCode == keys::Escape ||
                             (!dropDown && (keyCode == keys::Up || keyCode == keys::Down));
        if (!forGrid) return;
    }
    if (SendKey(keyCode, shift)) keyCode = 0;
}

int Grid::RowsPerPage() const {
    int height = Height;
    for (int r = 0; r < fixedRows_ && r < rows_; ++r) height -= RowHeight(r);
    const int rowHeight = fixedRows_ < rows_ ? RowHeight(fixedRows_) : kDefaultRowHeight;
    // A Height of 3000 with one fixed row of 300 and rows of 300 gives 2700 / 300 - 1 = 8, one
    // less than fit. The first movable row's height stands for all. The minimum of 1 keeps a page
    // step from being 0.
    return std::max(1, height / std::max(1, rowHeight) - 1);
}

// Tries the start column itself first and answers -1 when none is left. A start among the fixed
// columns is raised to the first movable one, also when stepping left.
int Grid::NextVisibleCol(int from, int step) const {
    for (int c = std::max(from, fixedCols_); c >= fixedCols_ && c < cols_; c += step)
        if (!IsColHidden(c)) return c;
    return -1;
}

bool Grid::DefaultKey(int keyCode) {
    if (rows_ == 0 || cols_ == 0) return false;
    const int firstCol = NextVisibleCol(fixedCols_, 1);
    const int lastCol = NextVisibleCol(cols_ - 1, -1);
    // From a fixed row, Down goes to the first movable one: with 2 fixed rows, row 0 leads to row
    // 2.
    const int downRow = row_ < fixedRows_ ? fixedRows_ : row_ + 1;
    switch (keyCode) {
        case keys::Right: {
            const int c = NextVisibleCol(col_ + 1, 1);
            return c >= 0 && UserMoveTo(row_, c);
        }
        case keys::Left: {
            // Tested here because NextVisibleCol would raise a start among the fixed columns and
            // could answer the cursor's own column.
            const int c = col_ - 1 >= fixedCols_ ? NextVisibleCol(col_ - 1, -1) : -1;
            return c >= 0 && UserMoveTo(row_, c);
        }
        case keys::Up:
            return row_ - 1 >= fixedRows_ && UserMoveTo(row_ - 1, col_);
        case keys::Down:
            return downRow < rows_ && UserMoveTo(downRow, col_);
        case keys::Home:
            return firstCol >= 0 && UserMoveTo(row_, firstCol);
        case keys::End:
            return lastCol >= 0 && UserMoveTo(row_, lastCol);
        case keys::Enter: {
            if (CommitEdit() != 0) return false;
            // From the last visible column Enter wraps to the first one of the next row; in the
            // last row it stays.
            const int c = NextVisibleCol(col_ + 1, 1);
            if (c >= 0) return UserMoveTo(row_, c);
            return firstCol >= 0 && downRow < rows_ && UserMoveTo(downRow, firstCol);
        }
        case keys::Escape:
            UserCancelEdit();
            return true;
        case keys::PageUp:
        case keys::PageDown: {
            const int step = keyCode == keys::PageDown ? RowsPerPage() : -RowsPerPage();
            const int target = std::clamp(row_ + step, fixedRows_, rows_ - 1);
            return target >= fixedRows_ && target != row_ && UserMoveTo(target, col_);
        }
        default:
            return false;
    }
}

}  // namespace tessarin::controls
