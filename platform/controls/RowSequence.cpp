#include "controls/RowSequence.h"

#include <algorithm>
#include <cstring>

#include "core/Assert.h"

namespace tessarin::controls {

namespace {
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

struct RowSequence::Leaf : Node {
    Leaf() : Node(true) {}
    RowRef rows[kLeafCapacity];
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
        for (int j = 0; j < kInnerCapacity; ++j) ends[j] += j >= k ? std::size_t(rows) : 0;
    }
    void InsertChild(int at, Node* child, std::size_t size) {
        std::memmove(children + at + 1, children + at, sizeof(Node*) * (count - at));
        std::memmove(ends + at + 1, ends + at, sizeof(std::size_t) * (count - at));
        children[at] = child;
        ends[at] = Begin(at);
        ++count;
        AddFrom(at, std::ptrdiff_t(size));
    }
    // Drops child `at` from the list; the entries after it keep their ends.
    void DropSlot(int at) {
        std::memmove(children + at, children + at + 1, sizeof(Node*) * (count - at - 1));
        std::memmove(ends + at, ends + at + 1, sizeof(std::size_t) * (count - at - 1));
        --count;
    }
    // The child holding `position` (made relative to it). With `atEnd`, a position just past a
    // child's last row stays in that child, so that appending never opens a new branch.
    int ChildAt(std::size_t& position, bool atEnd) const {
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
    if (node->isLeaf) return node->count;
    return static_cast<const Inner*>(node)->Total();
}

const RowSequence::Leaf* RowSequence::FindLeaf(std::size_t& position) const {
    if (position >= size_) RaiseError(QStringLiteral("表格没有第%1行").arg(position));
    // Rows are mostly read one after the other: the leaf found last often holds the next one.
    if (lastLeaf_ && position >= lastLeafStart_ &&
        position - lastLeafStart_ < std::size_t(lastLeaf_->count)) {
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
    lastLeafStart_ = wanted - position;
    return lastLeaf_;
}

RowRef RowSequence::At(std::size_t position) const {
    const Leaf* leaf = FindLeaf(position);
    return leaf->rows[position];
}

void RowSequence::Set(std::size_t position, RowRef row) {
    const Leaf* leaf = FindLeaf(position);
    const_cast<Leaf*>(leaf)->rows[position] = row;
}

RowSequence::Node* RowSequence::InsertInto(Node* node, std::size_t position, RowRef row) {
    if (node->isLeaf) {
        auto* leaf = static_cast<Leaf*>(node);
        if (leaf->count < kLeafCapacity) {
            std::memmove(leaf->rows + position + 1, leaf->rows + position,
                         sizeof(RowRef) * (leaf->count - position));
            leaf->rows[position] = row;
            ++leaf->count;
            return nullptr;
        }
        auto* right = new Leaf;
        if (position == std::size_t(kLeafCapacity)) {  // appending: the full leaf stays full
            right->rows[0] = row;
            right->count = 1;
            return right;
        }
        const int half = kLeafCapacity / 2;
        std::memcpy(right->rows, leaf->rows + half, sizeof(RowRef) * (kLeafCapacity - half));
        right->count = kLeafCapacity - half;
        leaf->count = half;
        if (position <= std::size_t(half))
            InsertInto(leaf, position, row);
        else
            InsertInto(right, position - half, row);
        return right;
    }
    auto* inner = static_cast<Inner*>(node);
    std::size_t within = position;
    const int k = inner->ChildAt(within, true);
    Node* split = InsertInto(inner->children[k], within, row);
    inner->AddFrom(k, 1);
    if (!split) return nullptr;
    const std::size_t splitSize = CountOf(split);
    inner->ends[k] -= splitSize;  // the later ends stay: the split child comes next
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
    for (int j = 0; j < right->count; ++j)
        right->ends[j] = inner->ends[half + j] - inner->ends[half - 1];
    inner->count = half;
    if (k + 1 <= half)
        inner->InsertChild(k + 1, split, splitSize);
    else
        right->InsertChild(k + 1 - half, split, splitSize);
    return right;
}

void RowSequence::Insert(std::size_t position, RowRef row) {
    if (position > size_) RaiseError(QStringLiteral("表格没有第%1行").arg(position));
    lastLeaf_ = nullptr;
    Node* split = InsertInto(root_, position, row);
    ++size_;
    if (!split) return;
    auto* root = new Inner;
    const std::size_t splitSize = CountOf(split);
    root->InsertChild(0, root_, size_ - splitSize);
    root->InsertChild(1, split, splitSize);
    root_ = root;
}

RowRef RowSequence::EraseFrom(Node* node, std::size_t position) {
    if (node->isLeaf) {
        auto* leaf = static_cast<Leaf*>(node);
        const RowRef erased = leaf->rows[position];
        std::memmove(leaf->rows + position, leaf->rows + position + 1,
                     sizeof(RowRef) * (leaf->count - position - 1));
        --leaf->count;
        return erased;
    }
    auto* inner = static_cast<Inner*>(node);
    std::size_t within = position;
    const int k = inner->ChildAt(within, false);
    Node* child = inner->children[k];
    const RowRef erased = EraseFrom(child, within);
    inner->AddFrom(k, -1);
    if (inner->SizeOf(k) == 0) {
        Free(child);
        inner->DropSlot(k);
    } else if (child->isLeaf && child->count < kLeafMergeBelow && inner->count > 1) {
        // Merge the small leaf with a neighbour when both fit in three quarters of a leaf.
        const int left = k > 0 ? k - 1 : k;
        auto* a = static_cast<Leaf*>(inner->children[left]);
        auto* b = static_cast<Leaf*>(inner->children[left + 1]);
        if (a->count + b->count <= kLeafCapacity * 3 / 4) {
            std::memcpy(a->rows + a->count, b->rows, sizeof(RowRef) * b->count);
            a->count += b->count;
            inner->ends[left] = inner->ends[left + 1];
            Free(b);
            inner->DropSlot(left + 1);
        }
    }
    return erased;
}

RowRef RowSequence::Erase(std::size_t position) {
    if (position >= size_) RaiseError(QStringLiteral("表格没有第%1行").arg(position));
    lastLeaf_ = nullptr;
    const RowRef erased = EraseFrom(root_, position);
    --size_;
    // A root with one child gives way to it.
    while (!root_->isLeaf && root_->count <= 1) {
        auto* inner = static_cast<Inner*>(root_);
        root_ = inner->count == 1 ? inner->children[0] : new Leaf;
        inner->count = 0;
        delete inner;
    }
    return erased;
}

void RowSequence::Rebuild(const std::vector<RowRef>& rows) {
    lastLeaf_ = nullptr;
    Free(root_);
    root_ = new Leaf;
    size_ = 0;
    for (const RowRef& row : rows) Append(row);
}

void RowSequence::Resize(std::size_t size, RowRef fill) {
    if (size >= size_) {
        while (size_ < size) Append(fill);
        return;
    }
    // A short cut: erase row by row; a long one: build the kept rows anew.
    if (size_ - size <= kLeafCapacity) {
        while (size_ > size) Erase(size_ - 1);
        return;
    }
    std::vector<RowRef> kept;
    kept.reserve(size);
    Visit(0, [&](RowRef row) {
        if (kept.size() == size) return false;
        kept.push_back(row);
        return true;
    });
    Rebuild(kept);
}

void RowSequence::Visit(std::size_t first, const std::function<bool(RowRef)>& visit) const {
    if (first >= size_) return;
    // Depth-first over the leaves, starting at the one that holds `first`.
    struct Frame {
        const Inner* node;
        int next;
    };
    std::vector<Frame> path;
    const Node* node = root_;
    std::size_t position = first;
    while (!node->isLeaf) {
        const auto* inner = static_cast<const Inner*>(node);
        const int k = inner->ChildAt(position, false);
        path.push_back({inner, k + 1});
        node = inner->children[k];
    }
    for (;;) {
        const auto* leaf = static_cast<const Leaf*>(node);
        for (int i = int(position); i < leaf->count; ++i)
            if (!visit(leaf->rows[i])) return;
        position = 0;
        while (!path.empty() && path.back().next >= path.back().node->count) path.pop_back();
        if (path.empty()) return;
        Frame& top = path.back();
        node = top.node->children[top.next++];
        while (!node->isLeaf) {
            const auto* inner = static_cast<const Inner*>(node);
            path.push_back({inner, 1});
            node = inner->children[0];
        }
    }
}

}  // namespace tessarin::controls
