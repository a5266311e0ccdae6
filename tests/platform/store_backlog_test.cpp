// The queue both store writers share: the latest change per key wins, a refused batch waits
// again behind the changes queued since (never over them), and the log speaks once per
// stretch of refusals.
#include "platform/store/store_backlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"

namespace bs {
namespace {

// Every log line of the test's lifetime, by level.
class LogLines {
public:
    LogLines() {
        Log::SetSink([this](LogLevel level, const std::string& line) { lines_.push_back({level, line}); });
    }
    ~LogLines() { Log::SetSink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> At(LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& [l, line] : lines_)
            if (l == level) found.push_back(line);
        return found;
    }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

TEST(StoreBacklog, TheLatestChangeOfAKeyWinsWhetherPutAloneOrInABatch) {
    StoreBacklog backlog("test");
    backlog.Put("coins", 1LL);
    backlog.Put("coins", 2LL);
    backlog.Put("name", std::string("old"));
    backlog.Put("name", std::nullopt);  // a removal is a change like any other
    backlog.Put("gone", std::nullopt);
    backlog.Put("gone", std::string("back"));
    backlog.PutAll({{"coins", 3LL}, {"level", 4LL}});
    const StoreChanges expected = {
        {"coins", 3LL}, {"gone", std::string("back")}, {"level", 4LL}, {"name", std::nullopt}};
    EXPECT_EQ(backlog.pending(), expected);

    EXPECT_EQ(backlog.Take(), expected);
    EXPECT_TRUE(backlog.empty()) << "a batch taken is no longer queued";
    backlog.Put("coins", 5LL);
    EXPECT_EQ(backlog.Take(), (StoreChanges{{"coins", 5LL}})) << "the next batch holds only what came since";
}

TEST(StoreBacklog, ARefusedBatchWaitsAgainBehindTheChangesQueuedSince) {
    StoreBacklog backlog("test");
    backlog.PutAll({{"coins", 1LL}, {"best", 10LL}, {"run", std::string("turn 1")}, {"name", std::string("a")}});
    StoreChanges refused = backlog.Take();
    // Queued while the batch was being written: all newer than it.
    backlog.Put("coins", 2LL);
    backlog.Put("run", std::nullopt);
    backlog.Put("name", std::string("b"));
    backlog.Refused(std::move(refused), "busy");
    const StoreChanges expected = {
        {"best", 10LL}, {"coins", 2LL}, {"name", std::string("b")}, {"run", std::nullopt}};
    EXPECT_EQ(backlog.pending(), expected);
    EXPECT_EQ(backlog.Take(), expected) << "the next write takes both, the newer values standing";
}

// The writer takes, fails and puts back round after round while the game goes on changing the
// same keys: whatever the rounds, the store is left with the game's last change of each key.
TEST(StoreBacklog, RoundsOfRefusalsKeepTheOrderOfTheChanges) {
    StoreBacklog backlog("test");
    backlog.Put("score", 1LL);
    backlog.Put("kept", std::string("round 0"));
    for (long long round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        StoreChanges batch = backlog.Take();
        backlog.Put("score", round + 1);
        if (round % 2 == 0) backlog.Put("kept", std::string("round ") + std::to_string(round));
        backlog.Refused(std::move(batch), "disk full");
        EXPECT_EQ(backlog.pending().at("score"), StoreValue(round + 1));
    }
    const StoreChanges last = {{"kept", std::string("round 4")}, {"score", 5LL}};
    EXPECT_EQ(backlog.Take(), last);
    backlog.Written();
    EXPECT_TRUE(backlog.empty());
}

TEST(StoreBacklog, TheLogSaysOnceThatSavingWaitsAndOnceThatItWentThrough) {
    LogLines log;
    StoreBacklog backlog("store.sqlite3");
    backlog.Written();
    EXPECT_TRUE(log.At(LogLevel::info).empty()) << "a write after none refused says nothing";
    EXPECT_FALSE(backlog.failing());

    backlog.PutAll({{"a", 1LL}, {"b", 2LL}});
    backlog.Refused(backlog.Take(), "database is locked");
    EXPECT_TRUE(backlog.failing());
    backlog.Put("c", 3LL);
    backlog.Refused(backlog.Take(), "database is locked");
    const std::vector<std::string> warnings = log.At(LogLevel::warning);
    ASSERT_EQ(warnings.size(), 1u) << "the first refusal in a row only";
    EXPECT_NE(warnings[0].find("store store.sqlite3: cannot save yet (database is locked); 2 changes are kept"),
              std::string::npos)
        << warnings[0];

    backlog.Take();
    backlog.Written();
    EXPECT_FALSE(backlog.failing());
    backlog.Written();
    const std::vector<std::string> infos = log.At(LogLevel::info);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NE(infos[0].find("store store.sqlite3: the waiting changes are saved now"), std::string::npos) << infos[0];

    // A new stretch of refusals is told again.
    backlog.Put("d", 4LL);
    backlog.Refused(backlog.Take(), "disk full");
    EXPECT_EQ(log.At(LogLevel::warning).size(), 2u);
    backlog.Clear();
    EXPECT_TRUE(backlog.empty());
    EXPECT_TRUE(backlog.failing()) << "dropping the changes is no write";
}

}  // namespace
}  // namespace bs
