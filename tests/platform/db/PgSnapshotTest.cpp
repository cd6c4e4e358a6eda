#include <gtest/gtest.h>

#include "db/PgSnapshot.h"

namespace tessarin::db::pg {
namespace {

Snapshot Of(const char* text) {
    const auto s = Snapshot::Parse(text);
    EXPECT_TRUE(s) << text;
    return s.value_or(Snapshot{});
}

TEST(PgSnapshot, OnlyTheOwnTransactionEndingBetweenTwoSnapshotsLeavesTheDataAsTheyWere) {
    struct Case {
        const char* earlier;
        const char* later;
        std::optional<quint64> own;
        bool unchanged;
    };
    const Case cases[] = {
        {"100:100:", "100:100:", std::nullopt, true},
        {"100:100:", "101:101:", 100, true},            // our own commit
        {"100:100:", "101:101:", std::nullopt, false},  // somebody else's
        {"100:100:", "102:102:", 100, false},           // ours and another
        {"100:100:", "100:102:100,101", 105, true},     // two started, still running
        {"100:100:", "101:102:101", 100, true},         // ours ended, another still running
        {"98:100:98,99", "99:101:99", 100, false},      // one that ran before ended since
        {"98:100:98,99", "98:101:98,99", 100, true},    // those that ran before still run
        {"98:100:98", "100:101:", 98, false},           // ours ended, and so did 100
        {"98:100:98", "100:100:", 98, true},            // the one running before was ours
        {"100:105:", "100:104:", std::nullopt, false},  // another server's history
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnlyOwnEndedBetween(Of(c.earlier), Of(c.later), c.own), c.unchanged)
            << c.earlier << " -> " << c.later;
}

TEST(PgSnapshot, AnythingButAServersSnapshotIsRefused) {
    for (const char* text : {"", "1:2", "a:2:", "5:3:", "1:5:7", "1:5:0", "1:5:2,x", "1:2:3:4"})
        EXPECT_FALSE(Snapshot::Parse(text)) << text;
    const auto s = Snapshot::Parse("10:20:15,12");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->running, (std::vector<quint64>{12, 15}));
    EXPECT_TRUE(s->Ended(11));
    EXPECT_FALSE(s->Ended(12));
    EXPECT_FALSE(s->Ended(20));
}

}  // namespace
}  // namespace tessarin::db::pg
