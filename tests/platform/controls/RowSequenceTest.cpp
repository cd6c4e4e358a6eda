/*
 * Applies the same edits to a RowSequence and to a plain vector and expects equal rows, both at
 * single positions along the way and over the whole contents at the end. One test works with
 * single rows, one with runs, where a first row and a count stand for many consecutive rows in one
 * entry, and one empties the sequence and fills it again. The random generators have fixed seeds,
 * so a failure comes back on the next run.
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

// Visit goes on as long as the callback answers true, so this collects every row from first to the
// end.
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
    // The comma runs the append first, so both containers get the same number before it is raised.
    for (int i = 0; i < 60000; ++i) rows.Append(Ref(next)), expected.push_back(Ref(next++));
    for (int step = 0; step < 200000; ++step) {
        const std::size_t size = expected.size();
        const int action = int(random() % 10);
        // Inserts and erases are equally likely, four in ten each, so the size drifts little. An
        // empty sequence must insert, as the other branches take a remainder by size.
        if (action < 4 || size == 0) {
            // One more than the size, so that inserting behind the last row is tried too.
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
        if (step % 50000 == 0) {  // a long cut, then rows appended again
            // The vector supplies the size for both, so the sequence has to be resized first. The
            // 300 rows added are equal copies of Ref(7), not a run that counts up.
            rows.Resize(expected.size() / 2);
            expected.resize(expected.size() / 2);
            rows.Resize(expected.size() + 300, Ref(7));
            expected.resize(expected.size() + 300, Ref(7));
        }
    }
    ASSERT_EQ(rows.Size(), expected.size());
    EXPECT_EQ(Contents(rows), expected);
    EXPECT_EQ(Contents(rows, 1234), std::vector<RowRef>(expected.begin() + 1234, expected.end()));
}

// Runs (a loaded source's rows in a row, empty rows) cut by random writes, inserts, erases and
// resizes give the same rows as a plain vector, and an untouched run stays one entry.
TEST(RowSequence, RunsCutByRandomEditsKeepTheOrderOfAPlainVector) {
    RowSequence rows;
    std::vector<RowRef> expected;
    // A run counts its last number up: this one stands for rows 100 to 50,099 of source 3.
    rows.AppendRun(RowRef{RowRef::Kind::Loaded, 3, 100}, 50000);
    for (std::uint32_t i = 0; i < 50000; ++i)
        expected.push_back({RowRef::Kind::Loaded, 3, 100 + i});
    rows.AppendRun(RowRef{}, 20000);
    expected.resize(expected.size() + 20000);
    rows.InsertRun(10, RowRef{RowRef::Kind::Loaded, 4, 0}, 30000);
    for (std::uint32_t i = 0; i < 30000; ++i)
        expected.insert(expected.begin() + 10 + i, RowRef{RowRef::Kind::Loaded, 4, i});
    // The insert at 10 cuts the first run, which gives entries of 10, 30,000, 49,990 and 20,000
    // rows.
    EXPECT_EQ(rows.Entries(), 4u);
    ASSERT_EQ(Contents(rows), expected);
    std::mt19937 random(27);
    std::uint32_t next = 0;
    for (int step = 0; step < 60000; ++step) {
        const std::size_t size = expected.size();
        const int action = int(random() % 10);
        // Stays below the size, so it serves for inserting, erasing, writing and reading alike;
        // when there are no rows it is 0 and the insert branch is taken.
        const std::size_t at = size == 0 ? 0 : random() % size;
        if (action < 3 || size == 0) {
            rows.Insert(at, Ref(next));
            expected.insert(expected.begin() + at, Ref(next++));
        } else if (action < 6) {
            ASSERT_EQ(rows.Erase(at), expected[at]) << step;
            expected.erase(expected.begin() + at);
        } else if (action < 8) {
            rows.Set(at, {RowRef::Kind::Own, 0, next});
            expected[at] = {RowRef::Kind::Own, 0, next++};
        } else {
            ASSERT_EQ(rows.At(at), expected[at]) << step;
        }
        // Runs after every 20,000 steps, the last step included: a third is cut off, then 100
        // rows, then 5,000 empty rows are added, so the final comparison also covers fresh cuts.
        if (step % 20000 == 19999) {
            rows.Resize(expected.size() - expected.size() / 3);
            expected.resize(expected.size() - expected.size() / 3);
            rows.Resize(expected.size() - 100);
            expected.resize(expected.size() - 100);
            rows.Resize(expected.size() + 5000);
            expected.resize(expected.size() + 5000);
        }
    }
    ASSERT_EQ(rows.Size(), expected.size());
    EXPECT_EQ(Contents(rows), expected);
    EXPECT_EQ(Contents(rows, 777), std::vector<RowRef>(expected.begin() + 777, expected.end()));
    // Some runs must still be whole; one entry per row would make the two numbers equal.
    EXPECT_LT(rows.Entries(), expected.size());
}

TEST(RowSequence, ErasingEveryRowLeavesAnEmptySequenceThatTakesRowsAgain) {
    RowSequence rows;
    for (std::uint32_t i = 0; i < 20000; ++i) rows.Append(Ref(i));
    // Erasing always at the front empties the sequence in order, so each answer is known.
    for (std::uint32_t i = 0; i < 20000; ++i) ASSERT_EQ(rows.Erase(0), Ref(i));
    EXPECT_EQ(rows.Size(), 0u);
    EXPECT_TRUE(Contents(rows).empty());
    rows.Insert(0, Ref(5));
    EXPECT_EQ(rows.At(0), Ref(5));
    // The sequence holds one row. Reading at 1 is past the end, and inserting is possible at 0 or
    // 1 but not at 3.
    EXPECT_THROW(rows.At(1), ComponentError);
    EXPECT_THROW(rows.Insert(3, Ref(1)), ComponentError);
}

}  // namespace
}  // namespace tessarin::controls::testing
