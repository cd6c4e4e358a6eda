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

// A sequence of rows addressed by position, held as a counted B-tree: reading, writing,
// inserting and erasing one row cost the same for a thousand rows as for a million (a few tree
// levels), and a million rows take about eight bytes each.
class RowSequence {
public:
    RowSequence();
    ~RowSequence();
    RowSequence(const RowSequence&) = delete;
    RowSequence& operator=(const RowSequence&) = delete;

    std::size_t Size() const { return size_; }
    RowRef At(std::size_t position) const;
    void Set(std::size_t position, RowRef row);
    void Insert(std::size_t position, RowRef row);  // position <= Size()
    void Append(RowRef row) { Insert(size_, row); }
    RowRef Erase(std::size_t position);  // answers the erased row
    // Keeps the first `size` rows (or appends `fill` up to it).
    void Resize(std::size_t size, RowRef fill = {});
    // Visits the rows from `first` on, in order, until `visit` answers false.
    void Visit(std::size_t first, const std::function<bool(RowRef)>& visit) const;

private:
    struct Node;
    struct Leaf;
    struct Inner;

    static void Free(Node* node);
    static std::size_t CountOf(const Node* node);
    // Inserts into the subtree; answers the new right sibling when the node split.
    Node* InsertInto(Node* node, std::size_t position, RowRef row);
    RowRef EraseFrom(Node* node, std::size_t position);
    void Rebuild(const std::vector<RowRef>& rows);
    const Leaf* FindLeaf(std::size_t& position) const;

    Node* root_;
    std::size_t size_ = 0;
    // The leaf found last and the position of its first row, until the rows change shape.
    mutable const Leaf* lastLeaf_ = nullptr;
    mutable std::size_t lastLeafStart_ = 0;
};

}  // namespace tessarin::controls
