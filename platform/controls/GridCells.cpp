/*
 * Keeps the grid's rows as runs of references that lead to nothing, to a slot in own_ or to a row
 * of an entry in loaded_. Reads follow the reference, while the setters for a single row store
 * through MakeOwn. Rows that go pass through Release. References hold positions in both vectors,
 * so freed entries are reset and reused in place, not erased. totalHeight_ is a running sum:
 * whatever changes rows or heights must adjust it too.
 */
#include "controls/GridCells.h"

#include <algorithm>

namespace tessarin::controls {

GridCells::GridCells(int defaultRowHeight) : defaultRowHeight_(defaultRowHeight) {}

GridCells::~GridCells() = default;

const GridCells::OwnRow* GridCells::OwnOf(RowRef ref) const {
    return ref.kind == RowRef::Kind::Own ? &own_[ref.index] : nullptr;
}

int GridCells::HeightOf(RowRef ref) const {
    const OwnRow* own = OwnOf(ref);
    return own ? own->height : defaultRowHeight_;
}

// Settles everything but rows_, which the caller changes. The height is taken off first, because
// HeightOf reads the slot that is reset below. One slot is freed for a run, so an own row has to
// come as a run of one.
void GridCells::Release(const RowSequence::Run& run) {
    const RowRef ref = run.first;
    totalHeight_ -= (long long)HeightOf(ref) * (long long)run.count;
    switch (ref.kind) {
        case RowRef::Kind::Own:
            own_[ref.index] = OwnRow{};
            freeOwn_.push_back(ref.index);
            break;
        case RowRef::Kind::Loaded: {
            Loaded& loaded = loaded_[ref.source];
            loaded.shownRows -= run.count;
            // When the last of 500 loaded rows goes, the count reaches 0 and the source is let go;
            // its null pointer marks the entry as free for Load.
            if (loaded.shownRows == 0) loaded = Loaded{};
            break;
        }
        case RowRef::Kind::Empty:
            break;
    }
}

// An own row is answered as it is. The reference points into own_ and holds only until another row
// is stored, which may move the elements.
GridCells::OwnRow& GridCells::MakeOwn(int row) {
    const RowRef ref = rows_.At(row);
    if (ref.kind == RowRef::Kind::Own) return own_[ref.index];
    OwnRow own{std::vector<Cell>(cols_), defaultRowHeight_, false, true};
    if (ref.kind == RowRef::Kind::Loaded)
        for (int c = 0; c < cols_; ++c) own.cells[c].text = Text(row, c);
    // The texts are copied before this, since releasing the last shown row drops the source. The
    // default height taken off here comes back in StoreOwn, so the total stays the same.
    Release({ref, 1});
    const std::uint32_t slot = StoreOwn(std::move(own));
    rows_.Set(row, {RowRef::Kind::Own, 0, slot});
    return own_[slot];
}

std::uint32_t GridCells::StoreOwn(OwnRow own) {
    totalHeight_ += own.height;
    if (freeOwn_.empty()) {
        own_.push_back(std::move(own));
        return std::uint32_t(own_.size() - 1);
    }
    const std::uint32_t slot = freeOwn_.back();
    freeOwn_.pop_back();
    own_[slot] = std::move(own);
    return slot;
}

void GridCells::SetCols(int cols) {
    cols_ = cols;
    for (OwnRow& own : own_)
        if (own.used) own.cells.resize(cols);
    // Columns cut off show nothing of a source when they are added again.
    for (Loaded& loaded : loaded_)
        if (loaded.columnMap.size() > std::size_t(cols)) loaded.columnMap.resize(cols);
}

void GridCells::SetRows(int rows) {
    const std::size_t size = std::size_t(rows);
    if (size < rows_.Size())
        rows_.VisitRuns(size, [this](const RowSequence::Run& run) {
            Release(run);
            return true;
        });
    // Rows() is still the old count here. Going from 3 to 5 rows adds two default heights; going
    // from 5 to 3 adds max(0, -2) = 0, as Release has already taken the heights off.
    totalHeight_ += (long long)std::max<std::ptrdiff_t>(0, rows - Rows()) * defaultRowHeight_;
    rows_.Resize(size);
}

void GridCells::Insert(int row, const std::vector<QString>& texts) {
    const bool empty =
        std::all_of(texts.begin(), texts.end(), [](const QString& text) { return text.isEmpty(); });
    if (empty) {
        rows_.Insert(row, {});
        totalHeight_ += defaultRowHeight_;
        return;
    }
    OwnRow own{std::vector<Cell>(cols_), defaultRowHeight_, false, true};
    for (std::size_t c = 0; c < texts.size() && c < std::size_t(cols_); ++c)
        own.cells[c].text = texts[c];
    rows_.Insert(row, {RowRef::Kind::Own, 0, StoreOwn(std::move(own))});
}

void GridCells::RemoveRow(int row) {
    Release({rows_.Erase(row), 1});
}

void GridCells::Clear() {
    // Run by run: a loaded source's rows become one run of empty rows.
    std::vector<RowSequence::Run> runs;
    rows_.VisitRuns(0, [&](const RowSequence::Run& run) {
        OwnRow* own = run.first.kind == RowRef::Kind::Own ? &own_[run.first.index] : nullptr;
        // A row with a height of its own or the merge flag keeps its slot, and its note with it;
        // its texts and cell alignments are reset.
        if (own && (own->height != defaultRowHeight_ || own->merge)) {
            for (Cell& cell : own->cells) cell = Cell{};
            runs.push_back(run);
            return true;
        }
        Release(run);
        totalHeight_ += (long long)defaultRowHeight_ * (long long)run.count;
        // A run of 500 loaded rows followed by 3 empty ones becomes one run of 503.
        if (!runs.empty() && runs.back().first == RowRef{})
            runs.back().count += run.count;
        else
            runs.push_back({RowRef{}, run.count});
        return true;
    });
    rows_.Assign(runs);
}

void GridCells::Load(std::shared_ptr<const GridRowSource> source, std::vector<int> columnMap) {
    const int count = source->RowCount();
    if (count <= 0) return;
    if (columnMap.size() > std::size_t(cols_)) columnMap.resize(cols_);
    auto slot = std::find_if(loaded_.begin(), loaded_.end(),
                             [](const Loaded& loaded) { return !loaded.source; });
    // An entry let go by Release is used before the list grows. Other sources keep their ids,
    // which are positions in the list.
    if (slot == loaded_.end()) slot = loaded_.insert(loaded_.end(), Loaded{});
    *slot = Loaded{std::move(source), std::move(columnMap), std::size_t(count), std::size_t(count)};
    const auto id = std::uint32_t(slot - loaded_.begin());
    rows_.AppendRun({RowRef::Kind::Loaded, id, 0}, std::size_t(count));
    totalHeight_ += (long long)count * defaultRowHeight_;
}

GridCells::Added GridCells::LoadGrown(const GridRowSource& source) {
    auto slot = std::find_if(loaded_.begin(), loaded_.end(),
                             [&](const Loaded& loaded) { return loaded.source.get() == &source; });
    if (slot == loaded_.end()) return {};
    const int count = source.RowCount();
    // Compared with the rows taken, not with those still shown: if 10 were loaded and 3 removed,
    // growth to 12 adds source rows 10 and 11 and does not bring the removed ones back.
    if (count <= int(slot->takenRows)) return {};
    const auto id = std::uint32_t(slot - loaded_.begin());
    // After the last row shown of the source: rows added by hand after it stay last.
    std::size_t at = 0;
    std::size_t end = 0;
    rows_.VisitRuns(0, [&](const RowSequence::Run& run) {
        end += run.count;
        if (run.first.kind == RowRef::Kind::Loaded && run.first.source == id) at = end;
        return true;
    });
    const std::size_t added = std::size_t(count) - slot->takenRows;
    rows_.InsertRun(at, {RowRef::Kind::Loaded, id, std::uint32_t(slot->takenRows)}, added);
    slot->takenRows = std::size_t(count);
    slot->shownRows += added;
    totalHeight_ += (long long)added * defaultRowHeight_;
    return {int(at), int(added)};
}

QString GridCells::RowTexts::Text(int col) const {
    if (col < 0 || col >= cells_.cols_) return {};
    switch (ref_.kind) {
        case RowRef::Kind::Own:
            return cells_.own_[ref_.index].cells[col].text;
        case RowRef::Kind::Loaded: {
            const Loaded& loaded = cells_.loaded_[ref_.source];
            // Columns added after the load lie beyond the map and read as empty, like those mapped
            // to kNoField.
            const int field =
                std::size_t(col) < loaded.columnMap.size() ? loaded.columnMap[col] : kNoField;
            return field < 0 ? QString() : loaded.source->Text(int(ref_.index), field);
        }
        case RowRef::Kind::Empty:
            break;
    }
    return {};
}

void GridCells::SetText(int row, int col, const QString& text) {
    const RowRef ref = rows_.At(row);
    if (ref.kind == RowRef::Kind::Empty && text.isEmpty()) return;
    MakeOwn(row).cells[col].text = text;
}

int GridCells::Alignment(int row, int col) const {
    const OwnRow* own = OwnOf(rows_.At(row));
    return own ? own->cells[col].alignment : 0;
}

void GridCells::SetAlignment(int row, int col, int alignment) {
    // Writing the value already in force stores nothing, so an empty or loaded row stays as it is.
    if (alignment == Alignment(row, col)) return;
    MakeOwn(row).cells[col].alignment = static_cast<std::int8_t>(alignment);
}

int GridCells::Height(int row) const {
    return HeightOf(rows_.At(row));
}

void GridCells::SetHeight(int row, int height) {
    if (height == Height(row)) return;
    OwnRow& own = MakeOwn(row);
    // Only the difference enters the total: going from 300 to 450 adds 150. A row just made by
    // MakeOwn starts at the default height.
    totalHeight_ += height - own.height;
    own.height = height;
}

bool GridCells::Merge(int row) const {
    const OwnRow* own = OwnOf(rows_.At(row));
    return own && own->merge;
}

void GridCells::SetMerge(int row, bool merge) {
    if (merge == Merge(row)) return;
    MakeOwn(row).merge = merge;
}

const QString& GridCells::Note(int row) const {
    static const QString none;
    const OwnRow* own = OwnOf(rows_.At(row));
    return own ? own->note : none;
}

void GridCells::SetNote(int row, const QString& note) {
    if (note == Note(row)) return;
    MakeOwn(row).note = note;
}

}  // namespace tessarin::controls
