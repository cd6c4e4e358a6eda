#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tessarin::controls {

// Where a grid row's cells come from: nowhere (an empty row), a row of the grid's own, or a row
// of a loaded row source.
struct RowRef {
    enum class Kind : std::uint32_t { Empty, Own, Loaded };
    Kind kind = Kind::Empty;
    std::uint32_t source = 0;  // the loaded source (Loaded only)
    std::uint32_t index = 0;   // the own row's slot, or the source's row
    bool operator==(const RowRef&) const = default;
};

// A sequence of rows addressed by position, held as a counted B-tree of runs: reading, writing,
// inserting and erasing one row cost the same for a thousand rows as for a million (a few tree
// levels). A run is one entry for many rows in a row: empty rows, or consecutive rows of one
// loaded source (its index counting up), so that a source of ten million rows takes one entry
// until rows of it are written, inserted between or erased; a row of its own takes one entry.
class RowSequence {
public:
    // `count` rows from `first` on: a loaded row's index counts up, an empty row repeats.
    struct Run {
        RowRef first;
        std::size_t count = 0;
    };

    RowSequence();
    ~RowSequence();
    RowSequence(const RowSequence&) = delete;
    RowSequence& operator=(const RowSequence&) = delete;

    std::size_t Size() const { return size_; }
    RowRef At(std::size_t position) const;
    void Set(std::size_t position, RowRef row);
    void Insert(std::size_t position, RowRef row);  // position <= Size()
    void Append(RowRef row) { Insert(size_, row); }
    // Appends a run: `count` rows as one entry (RowRef::Kind::Own rows one entry each).
    void AppendRun(RowRef first, std::size_t count);
    // Inserts a run before `position` (<= Size()).
    void InsertRun(std::size_t position, RowRef first, std::size_t count);
    RowRef Erase(std::size_t position);  // answers the erased row
    // Keeps the first `size` rows (or appends `fill` up to it).
    void Resize(std::size_t size, RowRef fill = {});
    // Visits the rows from `first` on, in order, until `visit` answers false.
    void Visit(std::size_t first, const std::function<bool(RowRef)>& visit) const;
    // Visits the runs from the row `first` on (the first cut to start there), in order, until
    // `visit` answers false: what costs a row of its own costs a run here.
    void VisitRuns(std::size_t first, const std::function<bool(const Run&)>& visit) const;
    // Replaces every row by the runs given.
    void Assign(const std::vector<Run>& runs);
    // Entries held (runs and single rows), for a look at what the rows cost.
    std::size_t Entries() const;

private:
    struct Entry {
        RowRef first;
        std::uint32_t span = 1;  // rows of the run
    };
    struct Node;
    struct Leaf;
    struct Inner;

    static void Free(Node* node);
    static std::size_t CountOf(const Node* node);
    static RowRef Advance(RowRef ref, std::size_t by);
    // Inserts an entry at a row that starts an entry (or at the end) of the subtree; answers
    // the new right sibling when the node split.
    Node* InsertInto(Node* node, std::size_t position, const Entry& entry);
    // Erases the entry that starts at the row.
    Entry EraseFrom(Node* node, std::size_t position);
    void InsertEntry(std::size_t position, const Entry& entry);
    Entry EraseEntry(std::size_t position);
    // Makes the row start an entry, cutting the run that holds it in two.
    void SplitAt(std::size_t position);
    void Rebuild(const std::vector<Entry>& entries);
    void VisitEntries(std::size_t first, const std::function<bool(const Entry&)>& visit) const;
    // The leaf holding the row, `position` made relative to it.
    const Leaf* FindLeaf(std::size_t& position) const;
    // The entry of a leaf holding the row (relative to the leaf), `position` made its offset.
    static int EntryIn(const Leaf* leaf, std::size_t& position);

    Node* root_;
    std::size_t size_ = 0;
    // The leaf found last and the position of its first row, until the rows change shape.
    mutable const Leaf* lastLeaf_ = nullptr;
    mutable std::size_t lastLeafStart_ = 0;
};

}  // namespace tessarin::controls
