/*
 * Applies the same edits to a RowSequence and to a plain vector and expects equal rows, then
 * empties a sequence and fills it again. Rows carry running numbers, so a lost or misplaced row
 * shows up as a mismatch. The random generator has a fixed seed, which makes a failing run
 * repeatable.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "controls/RowSequence.h"
#include "core/ComponentError.h"

namespace tessarin::controls::testing {
namespace {

RowRef Ref(std::uint32_t n) {
    return {RowRef::Kind::Loaded, 0, n};
}

// Reads the rows from index first to the end. The callback returns true each time so that Visit
// goes on.
std::vector<RowRef> Contents(const RowSequence& rows, std::size_t first = 0) {
    std::vector<RowRef> seen;
    rows.Visit(first, [&](RowRef row) {
        seen.push_back(row);
        return true;
    });
    return seen;
}

// Random inserts, erases, writes and resizes, enough to split and merge nodes on several
// levels, give the same rows as a plain vector.
TEST(RowSequence, KeepsTheOrderOfAPlainVectorThroughRandomEdits) {
    RowSequence rows;
    std::vector<RowRef> expected;
    std::mt19937 random(14);
    std::uint32_t next = 0;
    // The comma operator fixes the order: Append uses next before push_back's argument increments
    // it, so both sides get the same number.
    for (int i = 0; i < 60000; ++i) rows.Append(Ref(next)), expected.push_back(Ref(next++));
    for (int step = 0; step < 200000; ++step) {
        const std::size_t size = expected.size();
        // Of ten values, four insert, four erase, one writes and one reads, so the size drifts
        // only slowly. An empty sequence must insert, which also keeps the modulo by size below
        // from dividing by zero.
        const int action = int(random() % 10);
        if (action < 4 || size == 0) {
            // Inserting at the end is allowed, hence size + 1 possible positions; the other
            // actions need an existing row.
            const std::size_t at = random() % (size + 1);
            rows.Insert(at, Ref(next));
            expected.insert(expected.begin() + at, Ref(next++));
        } else if (action < 8) {
            const std::size_t at = random() % size;
            EXPECT_EQ(rows.Erase(at), expected[at]);
            expected.erase(expected.begin() + at);
        } else if (action < 9) {
            const std::size_t at = random() % size;
            rows.Set(at, Ref(next));
            expected[at] = Ref(next++);
        } else {
            const std::size_t at = random() % size;
            ASSERT_EQ(rows.At(at), expected[at]);
        }
        // True at steps 0, 50000, 100000 and 150000. Both sides must be cut before they grow,
        // since the new length is taken from the already halved vector.
        if (step % 50000 == 0) {  // a long cut, then rows appended again
            rows.Resize(expected.size() / 2);
            expected.resize(expected.size() / 2);
            rows.Resize(expected.size() + 300, Ref(7));
            expected.resize(expected.size() + 300, Ref(7));
        }
    }
    ASSERT_EQ(rows.Size(), expected.size());
    EXPECT_EQ(Contents(rows), expected);
    // Starts in the middle, so Visit has to find its first row by index.
    EXPECT_EQ(Contents(rows, 1234), std::vector<RowRef>(expected.begin() + 1234, expected.end()));
}

TEST(RowSequence, ErasingEveryRowLeavesAnEmptySequenceThatTakesRowsAgain) {
    RowSequence rows;
    for (std::uint32_t i = 0; i < 20000; ++i) rows.Append(Ref(i));
    for (std::uint32_t i = 0; i < 20000; ++i) ASSERT_EQ(rows.Erase(0), Ref(i));
    EXPECT_EQ(rows.Size(), 0u);
    EXPECT_TRUE(Contents(rows).empty());
    rows.Insert(0, Ref(5));
    EXPECT_EQ(rows.At(0), Ref(5));
    EXPECT_THROW(rows.At(1), ComponentError);
    // The sequence holds one row, so a new row may go to 0 or 1; position 3 would leave a gap.
    EXPECT_THROW(rows.Insert(3, Ref(1)), ComponentError);
}

}  // namespace
}  // namespace tessarin::controls::testing
