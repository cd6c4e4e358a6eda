/*
 * Stores the rows as runs in the leaves of a B-tree whose inner nodes keep running row totals, so
 * a position is resolved by one binary search per level. Edits that may meet the middle of a run
 * first call SplitAt, then insert or erase whole entries through InsertEntry and EraseEntry, which
 * keep size_ and the root in step and drop the remembered leaf. Single reads pass through
 * FindLeaf, which remembers the last leaf found; visits walk the tree with a path of their own.
 * The tree gains and loses levels only at the root, so the leaves all stay at one depth.
 */
#include "controls/RowSequence.h"

#include <algorithm>
#include <cstring>

#include "core/Assert.h"

namespace tessarin::controls {

namespace {
// Two levels of full inner nodes over full leaves hold 64 * 64 * 512 = 2,097,152 entries, which
// keeps the tree shallow.
constexpr int kLeafCapacity = 512;
constexpr int kInnerCapacity = 64;
// A leaf this small after an erase is merged into a neighbour that has room for it.
constexpr int kLeafMergeBelow = kLeafCapacity / 4;
}  // namespace

struct RowSequence::Node {
    explicit Node(bool leaf) : isLeaf(leaf) {}
    bool isLeaf;
    int count = 0;  // rows of a leaf, children of an inner node
};

// rows is the sum of the spans of the first count entries. No stored span is 0, so rows is at
// least count.
struct RowSequence::Leaf : Node {
    Leaf() : Node(true) {}
    std::size_t rows = 0;  // the rows of its entries
    Entry entries[kLeafCapacity];
};

struct RowSequence::Inner : Node {
    Inner() : Node(false) {}
    // The rows under children 0..k, for each child k: finding a child is a binary search, and
    // a row added or taken away adds to the entries from its child on.
    std::size_t ends[kInnerCapacity] = {};
    Node* children[kInnerCapacity];

    std::size_t Begin(int k) const { return k == 0 ? 0 : ends[k - 1]; }
    std::size_t SizeOf(int k) const { return ends[k] - Begin(k); }
    std::size_t Total() const { return count == 0 ? 0 : ends[count - 1]; }
    // Over the whole array, entries past the children included: a loop of fixed length that the
    // compiler turns into a few vector additions.
    void AddFrom(int k, std::ptrdiff_t rows) {
        // A negative rows works through unsigned wrap-around. What the slots past count hold does
        // not matter, since InsertChild sets a slot before it is used.
        for (int j = 0; j < kInnerCapacity; ++j) ends[j] += j >= k ? std::size_t(rows) : 0;
    }
    void InsertChild(int at, Node* child, std::size_t size) {
        std::memmove(children + at + 1, children + at, sizeof(Node*) * (count - at));
        std::memmove(ends + at + 1, ends + at, sizeof(std::size_t) * (count - at));
        children[at] = child;
        // The child starts with no rows and AddFrom then gives it its size, moving the later ends
        // along. Inserting size 3 at 1 into ends 5, 12 gives 5, 5, 12 and then 5, 8, 15. The
        // caller must have checked that a slot is free.
        ends[at] = Begin(at);
        ++count;
        AddFrom(at, std::ptrdiff_t(size));
    }
    // Drops child `at` from the list; the entries after it keep their ends.
    void DropSlot(int at) {
        // Keeping the later ends is right only when the child has no rows left or its rows were
        // already counted to the left neighbour. Freeing the child is left to the caller.
        std::memmove(children + at, children + at + 1, sizeof(Node*) * (count - at - 1));
        std::memmove(ends + at, ends + at + 1, sizeof(std::size_t) * (count - at - 1));
        --count;
    }
    // The child holding `position` (made relative to it). With `atEnd`, a position just past a
    // child's last row stays in that child, so that appending never opens a new branch.
    int ChildAt(std::size_t& position, bool atEnd) const {
        // The last end is left out of the search, so the result is a valid child even at the very
        // end. With ends 5, 8, 12, position 8 is row 0 of child 2, but with atEnd it is position 3
        // of child 1, just past its rows.
        const std::size_t* last = ends + count - 1;
        const std::size_t* found =
            atEnd ? std::lower_bound(ends, last, position) : std::upper_bound(ends, last, position);
        const int k = int(found - ends);
        position -= Begin(k);
        return k;
    }
};

RowSequence::RowSequence() : root_(new Leaf) {}

RowSequence::~RowSequence() {
    Free(root_);
}

// Node has no virtual destructor, so each node must be deleted as its real type.
void RowSequence::Free(Node* node) {
    if (!node->isLeaf) {
        auto* inner = static_cast<Inner*>(node);
        for (int k = 0; k < inner->count; ++k) Free(inner->children[k]);
        delete inner;
    } else {
        delete static_cast<Leaf*>(node);
    }
}

std::size_t RowSequence::CountOf(const Node* node) {
    if (node->isLeaf) return static_cast<const Leaf*>(node)->rows;
    return static_cast<const Inner*>(node)->Total();
}

RowRef RowSequence::Advance(RowRef ref, std::size_t by) {
    // Own and empty rows come back unchanged; only a loaded row has a successor to count up to.
    if (ref.kind == RowRef::Kind::Loaded) ref.index += std::uint32_t(by);
    return ref;
}

int RowSequence::EntryIn(const Leaf* leaf, std::size_t& position) {
    // A leaf of single rows only is read by position.
    if (leaf->rows == std::size_t(leaf->count)) {
        const int k = int(position);
        position = 0;
        return k;
    }
    // The position must lie inside the leaf, or the loop runs past its entries. With spans 3, 1,
    // 5, position 4 becomes 1, then 0, and the answer is entry 2 at offset 0.
    int k = 0;
    while (position >= leaf->entries[k].span) position -= leaf->entries[k++].span;
    return k;
}

const RowSequence::Leaf* RowSequence::FindLeaf(std::size_t& position) const {
    if (position >= size_) RaiseError(QStringLiteral("表格没有第%1行").arg(position));
    // Rows are mostly read one after the other: the leaf found last often holds the next one.
    if (lastLeaf_ && position >= lastLeafStart_ && position - lastLeafStart_ < lastLeaf_->rows) {
        position -= lastLeafStart_;
        return lastLeaf_;
    }
    const std::size_t wanted = position;
    const Node* node = root_;
    while (!node->isLeaf) {
        const auto* inner = static_cast<const Inner*>(node);
        node = inner->children[inner->ChildAt(position, false)];
    }
    lastLeaf_ = static_cast<const Leaf*>(node);
    // position is now relative to the leaf, so the difference is the leaf's first row.
    lastLeafStart_ = wanted - position;
    return lastLeaf_;
}

RowRef RowSequence::At(std::size_t position) const {
    const Leaf* leaf = FindLeaf(position);
    const int k = EntryIn(leaf, position);
    return Advance(leaf->entries[k].first, position);
}

void RowSequence::Set(std::size_t position, RowRef row) {
    std::size_t within = position;
    const Leaf* leaf = FindLeaf(within);
    int k = EntryIn(leaf, within);
    // A row inside a run is cut out first: writing row 4 of a ten-row run leaves spans 4, 1 and 5.
    // The leaf is looked up again because the cuts move entries and may split leaves.
    if (leaf->entries[k].span != 1) {
        SplitAt(position);
        SplitAt(position + 1);
        within = position;
        leaf = FindLeaf(within);
        k = EntryIn(leaf, within);
    }
    const_cast<Leaf*>(leaf)->entries[k].first = row;
}

void RowSequence::SplitAt(std::size_t position) {
    if (position >= size_) return;
    std::size_t within = position;
    const Leaf* found = FindLeaf(within);
    const int k = EntryIn(found, within);
    if (within == 0) return;
    auto* leaf = const_cast<Leaf*>(found);
    const Entry whole = leaf->entries[k];
    const Entry head{whole.first, std::uint32_t(within)};
    const Entry tail{Advance(whole.first, within), std::uint32_t(whole.span - within)};
    // The leaf's first row and row total do not change here, so the remembered leaf and the ends
    // above it stay right.
    if (leaf->count < kLeafCapacity) {  // in place: the leaf's rows stay as they are
        std::memmove(leaf->entries + k + 2, leaf->entries + k + 1,
                     sizeof(Entry) * std::size_t(leaf->count - k - 1));
        leaf->entries[k] = head;
        leaf->entries[k + 1] = tail;
        ++leaf->count;
        return;
    }
    // A full leaf has no slot for the second half, so the run is taken out and both halves go in
    // through the tree, which may split the leaf. For a run at row 100 cut at 104, the head goes
    // in at 100 and the tail at 104.
    const std::size_t start = position - within;
    EraseEntry(start);
    InsertEntry(start, head);
    InsertEntry(position, tail);
}

RowSequence::Node* RowSequence::InsertInto(Node* node, std::size_t position, const Entry& entry) {
    if (node->isLeaf) {
        auto* leaf = static_cast<Leaf*>(node);
        int at = 0;
        // EntryIn needs a row that exists, so the position just past the last row is handled
        // apart.
        if (position == leaf->rows) {
            at = leaf->count;
        } else {
            std::size_t within = position;
            at = EntryIn(leaf, within);
        }
        if (leaf->count < kLeafCapacity) {
            std::memmove(leaf->entries + at + 1, leaf->entries + at,
                         sizeof(Entry) * std::size_t(leaf->count - at));
            leaf->entries[at] = entry;
            ++leaf->count;
            leaf->rows += entry.span;
            return nullptr;
        }
        auto* right = new Leaf;
        if (at == kLeafCapacity) {  // appending: the full leaf stays full
            right->entries[0] = entry;
            right->count = 1;
            right->rows = entry.span;
            return right;
        }
        const int half = kLeafCapacity / 2;
        std::memcpy(right->entries, leaf->entries + half, sizeof(Entry) * (kLeafCapacity - half));
        right->count = kLeafCapacity - half;
        for (int j = 0; j < right->count; ++j) right->rows += right->entries[j].span;
        leaf->count = half;
        leaf->rows -= right->rows;
        // Both halves now have room, so this call cannot split again. Entry 256 is still appended
        // to the left half; entry 300 goes to the right one, its position reduced by the rows that
        // stayed left.
        if (at <= half)
            InsertInto(leaf, position, entry);
        else
            InsertInto(right, position - leaf->rows, entry);
        return right;
    }
    auto* inner = static_cast<Inner*>(node);
    std::size_t within = position;
    const int k = inner->ChildAt(within, true);
    Node* split = InsertInto(inner->children[k], within, entry);
    inner->AddFrom(k, std::ptrdiff_t(entry.span));
    if (!split) return nullptr;
    const std::size_t splitSize = CountOf(split);
    inner->ends[k] -= splitSize;  // the later ends stay: the split child comes next
    // The later ends are lowered because InsertChild raises them again. If the first child of ends
    // 5, 12 splits into 3 and 2 rows, they become 3, 10 and, after the insert, 3, 5, 12.
    inner->AddFrom(k + 1, -std::ptrdiff_t(splitSize));
    if (inner->count < kInnerCapacity) {
        inner->InsertChild(k + 1, split, splitSize);
        return nullptr;
    }
    auto* right = new Inner;
    if (k + 1 == kInnerCapacity) {  // appending: the full node stays full
        right->InsertChild(0, split, splitSize);
        return right;
    }
    const int half = kInnerCapacity / 2;
    right->count = kInnerCapacity - half;
    std::memcpy(right->children, inner->children + half, sizeof(Node*) * right->count);
    // The moved ends are rebased to count from the right node's own first row.
    for (int j = 0; j < right->count; ++j)
        right->ends[j] = inner->ends[half + j] - inner->ends[half - 1];
    inner->count = half;
    if (k + 1 <= half)
        inner->InsertChild(k + 1, split, splitSize);
    else
        right->InsertChild(k + 1 - half, split, splitSize);
    return right;
}

void RowSequence::InsertEntry(std::size_t position, const Entry& entry) {
    lastLeaf_ = nullptr;
    Node* split = InsertInto(root_, position, entry);
    size_ += entry.span;
    if (!split) return;
    auto* root = new Inner;
    const std::size_t splitSize = CountOf(split);
    // size_ already includes the new entry, so taking off the split part leaves the rows of the
    // old root.
    root->InsertChild(0, root_, size_ - splitSize);
    root->InsertChild(1, split, splitSize);
    root_ = root;
}

void RowSequence::Insert(std::size_t position, RowRef row) {
    InsertRun(position, row, 1);
}

void RowSequence::InsertRun(std::size_t position, RowRef first, std::size_t count) {
    if (position > size_) RaiseError(QStringLiteral("表格没有第%1行").arg(position));
    SplitAt(position);
    const bool runs = first.kind != RowRef::Kind::Own;
    while (count > 0) {
        // A span has 32 bits, so five billion empty rows become entries of 4,294,967,295 and
        // 705,032,705 rows. Own rows go in one by one, since Advance cannot derive the next.
        const std::size_t span = runs ? std::min<std::size_t>(count, UINT32_MAX) : 1;
        InsertEntry(position, {first, std::uint32_t(span)});
        first = Advance(first, span);
        position += span;
        count -= span;
    }
}

void RowSequence::AppendRun(RowRef first, std::size_t count) {
    InsertRun(size_, first, count);
}

RowSequence::Entry RowSequence::EraseFrom(Node* node, std::size_t position) {
    if (node->isLeaf) {
        auto* leaf = static_cast<Leaf*>(node);
        const int k = EntryIn(leaf, position);
        const Entry erased = leaf->entries[k];
        std::memmove(leaf->entries + k, leaf->entries + k + 1,
                     sizeof(Entry) * std::size_t(leaf->count - k - 1));
        --leaf->count;
        leaf->rows -= erased.span;
        return erased;
    }
    auto* inner = static_cast<Inner*>(node);
    std::size_t within = position;
    const int k = inner->ChildAt(within, false);
    Node* child = inner->children[k];
    const Entry erased = EraseFrom(child, within);
    inner->AddFrom(k, -std::ptrdiff_t(erased.span));
    // A child is dropped as soon as it holds no rows. Inner nodes are not merged, however few
    // children they keep.
    if (inner->SizeOf(k) == 0) {
        Free(child);
        inner->DropSlot(k);
    } else if (child->isLeaf && child->count < kLeafMergeBelow && inner->count > 1) {
        // Merge the small leaf with a neighbour when both fit in three quarters of a leaf.
        const int left = k > 0 ? k - 1 : k;
        // The neighbour is a leaf as well, because all children of a node are at the same depth.
        // The left one is preferred; child 0 takes the one to its right.
        auto* a = static_cast<Leaf*>(inner->children[left]);
        auto* b = static_cast<Leaf*>(inner->children[left + 1]);
        // The limit is 384 entries, so 100 and 250 merge while 100 and 300 do not. The free
        // quarter keeps the next insert from splitting the leaf again.
        if (a->count + b->count <= kLeafCapacity * 3 / 4) {
            std::memcpy(a->entries + a->count, b->entries, sizeof(Entry) * std::size_t(b->count));
            a->count += b->count;
            a->rows += b->rows;
            // The left leaf takes over the pair's end before the slot is dropped, so the later
            // ends stay correct.
            inner->ends[left] = inner->ends[left + 1];
            Free(b);
            inner->DropSlot(left + 1);
        }
    }
    return erased;
}

RowSequence::Entry RowSequence::EraseEntry(std::size_t position) {
    lastLeaf_ = nullptr;
    const Entry erased = EraseFrom(root_, position);
    size_ -= erased.span;
    // A root with one child gives way to it.
    while (!root_->isLeaf && root_->count <= 1) {
        auto* inner = static_cast<Inner*>(root_);
        // An emptied tree gets a new leaf, because the other methods follow root_ without a null
        // check.
        root_ = inner->count == 1 ? inner->children[0] : new Leaf;
        inner->count = 0;
        delete inner;
    }
    return erased;
}

RowRef RowSequence::Erase(std::size_t position) {
    if (position >= size_) RaiseError(QStringLiteral("表格没有第%1行").arg(position));
    // After both cuts the row is an entry of span 1, so exactly one row is erased.
    SplitAt(position);
    SplitAt(position + 1);
    return EraseEntry(position).first;
}

void RowSequence::Rebuild(const std::vector<Entry>& entries) {
    lastLeaf_ = nullptr;
    Free(root_);
    root_ = new Leaf;
    size_ = 0;
    // Entries already have spans that fit, so they go in directly, whereas Assign needs AppendRun
    // to cut long runs.
    for (const Entry& entry : entries) InsertEntry(size_, entry);
}

void RowSequence::Assign(const std::vector<Run>& runs) {
    lastLeaf_ = nullptr;
    Free(root_);
    root_ = new Leaf;
    size_ = 0;
    for (const Run& run : runs) AppendRun(run.first, run.count);
}

void RowSequence::Resize(std::size_t size, RowRef fill) {
    if (size >= size_) {
        // Empty rows come as one run; others are appended as rows of their own.
        if (fill.kind == RowRef::Kind::Empty) {
            AppendRun(fill, size - size_);
            return;
        }
        while (size_ < size) Append(fill);
        return;
    }
    // A short cut: erase entry by entry; a long one: build the kept entries anew.
    SplitAt(size);
    // The limit counts rows, and an entry has at least one, so at most 512 entries are erased
    // here. Each erase at size brings the next entry to that position.
    if (size_ - size <= kLeafCapacity) {
        while (size_ > size) EraseEntry(size);
        return;
    }
    std::vector<Entry> kept;
    std::size_t rows = 0;
    // SplitAt made size an entry boundary, so rows meets it exactly and no kept entry reaches
    // beyond it.
    VisitEntries(0, [&](const Entry& entry) {
        if (rows == size) return false;
        kept.push_back(entry);
        rows += entry.span;
        return true;
    });
    Rebuild(kept);
}

void RowSequence::VisitEntries(std::size_t first,
                               const std::function<bool(const Entry&)>& visit) const {
    if (first >= size_) return;
    // Depth-first over the leaves, starting at the one that holds `first`.
    struct Frame {
        const Inner* node;
        int next;
    };
    // Each frame holds an inner node and the child to visit next. The visitor must not change the
    // sequence, since the walk keeps pointers to its nodes.
    std::vector<Frame> path;
    const Node* node = root_;
    std::size_t position = first;
    while (!node->isLeaf) {
        const auto* inner = static_cast<const Inner*>(node);
        const int k = inner->ChildAt(position, false);
        path.push_back({inner, k + 1});
        node = inner->children[k];
    }
    const auto* leaf = static_cast<const Leaf*>(node);
    int k = EntryIn(leaf, position);
    // The first entry starts at `first`.
    const Entry& cut = leaf->entries[k];
    // Starting at the third row of a ten-row run passes on a run of 8 whose first row is advanced
    // by 2.
    if (!visit({Advance(cut.first, position), std::uint32_t(cut.span - position)})) return;
    ++k;
    for (;;) {
        for (int i = k; i < leaf->count; ++i)
            if (!visit(leaf->entries[i])) return;
        k = 0;
        while (!path.empty() && path.back().next >= path.back().node->count) path.pop_back();
        if (path.empty()) return;
        // next is advanced before the descent below pushes frames, which may move the vector's
        // storage and leave top dangling.
        Frame& top = path.back();
        node = top.node->children[top.next++];
        while (!node->isLeaf) {
            const auto* inner = static_cast<const Inner*>(node);
            path.push_back({inner, 1});
            node = inner->children[0];
        }
        leaf = static_cast<const Leaf*>(node);
    }
}

void RowSequence::Visit(std::size_t first, const std::function<bool(RowRef)>& visit) const {
    VisitEntries(first, [&](const Entry& entry) {
        // A false answer ends this loop and, passed on, the walk over the entries too.
        for (std::uint32_t i = 0; i < entry.span; ++i)
            if (!visit(Advance(entry.first, i))) return false;
        return true;
    });
}

void RowSequence::VisitRuns(std::size_t first, const std::function<bool(const Run&)>& visit) const {
    VisitEntries(first, [&](const Entry& entry) { return visit({entry.first, entry.span}); });
}

// Counts by walking every entry. Adjoining runs are not joined again, so a run that was cut counts
// as two even when its rows still follow each other.
std::size_t RowSequence::Entries() const {
    std::size_t entries = 0;
    VisitEntries(0, [&](const Entry&) {
        ++entries;
        return true;
    });
    return entries;
}

}  // namespace tessarin::controls
