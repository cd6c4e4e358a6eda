#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/GridRowSource.h"
#include "controls/RowSequence.h"

namespace tessarin::controls {

// The cells of a grid, row after row. A row is empty (nothing stored), a row of a loaded
// source (its texts read from the source when asked), or a row of the grid's own (its texts,
// cell alignments, height and merge flag stored). Writing to an empty or loaded row makes it a
// row of its own. Positions are not checked here: the grid checks them.
class GridCells {
public:
    explicit GridCells(int defaultRowHeight);
    ~GridCells();

    int Rows() const { return int(rows_.Size()); }
    int Cols() const { return cols_; }
    void SetCols(int cols);
    void SetRows(int rows);  // drops or appends empty rows at the end
    // Inserts a row showing the texts in its first columns (an empty row when all are empty).
    void Insert(int row, const std::vector<QString>& texts);
    void RemoveRow(int row);
    void Clear();  // every row empty; heights and merge flags stay
    // Appends every row of the source; grid column c shows field columnMap[c].
    void Load(std::shared_ptr<const GridRowSource> source, std::vector<int> columnMap);
    // Rows the source has gained since it was loaded, shown after the last row shown of it.
    // Answers where they went and how many (0 when the source is not shown or has not grown).
    struct Added {
        int row = 0;
        int count = 0;
    };
    Added LoadGrown(const GridRowSource& source);
    // Entries that hold the rows (a loaded source's rows in a row take one).
    std::size_t RowEntries() const { return rows_.Entries(); }

    // One row's texts, read without finding the row again for each: valid while the cells do
    // not change. A column outside the grid reads as empty.
    class RowTexts {
    public:
        QString Text(int col) const;

    private:
        friend class GridCells;
        RowTexts(const GridCells& cells, RowRef ref) : cells_(cells), ref_(ref) {}
        const GridCells& cells_;
        RowRef ref_;
    };
    RowTexts Row(int row) const { return RowTexts(*this, rows_.At(row)); }
    QString Text(int row, int col) const { return Row(row).Text(col); }
    void SetText(int row, int col, const QString& text);
    int Alignment(int row, int col) const;  // 0: the column's
    void SetAlignment(int row, int col, int alignment);
    int Height(int row) const;
    void SetHeight(int row, int height);
    bool Merge(int row) const;
    void SetMerge(int row, bool merge);
    const QString& Note(int row) const;
    void SetNote(int row, const QString& note);
    long long TotalHeight() const { return totalHeight_; }

private:
    struct Cell {
        QString text;
        std::int8_t alignment = 0;
    };
    struct OwnRow {
        std::vector<Cell> cells;
        int height = 0;
        bool merge = false;
        bool used = false;  // a free slot is not
        QString note;
    };
    struct Loaded {
        std::shared_ptr<const GridRowSource> source;
        std::vector<int> columnMap;
        std::size_t shownRows = 0;  // the source is let go when none is shown any more
        std::size_t takenRows = 0;  // rows of the source loaded so far
    };

    const OwnRow* OwnOf(RowRef ref) const;
    OwnRow& MakeOwn(int row);            // answers the row's own storage, copying its texts in
    std::uint32_t StoreOwn(OwnRow own);  // answers its slot
    // The rows are gone: frees their storage or their hold on a source.
    void Release(const RowSequence::Run& run);
    int HeightOf(RowRef ref) const;

    int cols_ = 0;
    int defaultRowHeight_;
    RowSequence rows_;
    std::vector<OwnRow> own_;
    std::vector<std::uint32_t> freeOwn_;  // slots of own_ free for reuse
    std::vector<Loaded> loaded_;
    long long totalHeight_ = 0;
};

}  // namespace tessarin::controls
