// The simulated analytics service: order, parameters, the JSON-lines file, and many threads at once.

#include "services/Analytics.h"

#include <fstream>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "ScenarioFixture.h"
#include "engine/core/Log.h"

namespace {

using services::Analytics;

// Drives Analytics objects through logEvent and checks what they keep in two places: the in-memory
// list, read through events, since, countSince and size, and the JSON-lines file attached with
// setFile. The file tests write into a temporary GameFolder and read the file back only once its
// writers are done, either destroyed or detached by an empty path. The last test runs writers and
// a reader on one shared object, then checks both places again.
TEST(AnalyticsTest, KeepsEventsAndParametersInTheOrderGiven) {
    Analytics a;
    a.logEvent("start");
    a.logEvent("level_end", {{"level", std::int64_t{3}}, {"result", "won"}, {"at", std::int64_t{-1}}});
    a.logEvent("start");
    auto events = a.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "start");
    EXPECT_TRUE(events[0].params.empty());
    ASSERT_EQ(events[1].params.size(), 3u);
    EXPECT_EQ(events[1].params[0].first, "level");
    EXPECT_EQ(std::get<std::int64_t>(events[1].params[0].second), 3);
    EXPECT_EQ(std::get<std::string>(events[1].params[1].second), "won");
    EXPECT_EQ(events[1].params[2].first, "at");

    // The first argument is an index into the event list. "start" sits at 0 and 2, so counting
    // from 1 finds one and counting from 3, the list's size, finds none. An index past the end
    // gives an empty list.
    EXPECT_EQ(a.countSince(0, "start"), 2);
    EXPECT_EQ(a.countSince(1, "start"), 1);
    EXPECT_EQ(a.countSince(3, "start"), 0);
    EXPECT_EQ(a.since(2).size(), 1u);
    EXPECT_TRUE(a.since(10).empty());
}

TEST(AnalyticsTest, AppendsOneJsonLinePerEventWithParametersInOrder) {
    apptest::GameFolder folder;
    auto file = folder.save() / "analytics.jsonl";
    {
        Analytics a;
        ASSERT_TRUE(a.setFile(file));
        a.logEvent("zeta", {{"z", std::int64_t{1}}, {"a", "x\"y"}});
        a.logEvent("alpha");
        // An empty path detaches the file and counts as success. The event logged next must stay
        // out of it, so the two runs leave 2 + 1 = 3 lines, not 4.
        ASSERT_TRUE(a.setFile({}));
        a.logEvent("not written");
    }
    {
        // A second run appends rather than truncating.
        Analytics a;
        ASSERT_TRUE(a.setFile(file));
        a.logEvent("again");
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // "z" before "a" shows that parameters are not sorted by name, and the quote inside the value
    // must come out escaped.
    EXPECT_EQ(lines[0], R"({"event":"zeta","params":{"z":1,"a":"x\"y"}})");
    EXPECT_EQ(lines[1], R"({"event":"alpha","params":{}})");
    EXPECT_EQ(lines[2], R"({"event":"again","params":{}})");
}

TEST(AnalyticsTest, NamesThatAreNotUtf8AreWrittenNotThrown) {
    apptest::GameFolder folder;
    Analytics a;
    ASSERT_TRUE(a.setFile(folder.save() / "analytics.jsonl"));
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte character that is cut short here;
    // one is tried in a name, the other in a value.
    EXPECT_NO_THROW(a.logEvent(std::string("bad\xff"), {{"p", std::string("\xc3")}}));
    EXPECT_EQ(a.size(), 1u);
}

TEST(AnalyticsTest, AFileThatCannotBeOpenedIsRefused) {
    engine::LogCapture log;
    Analytics a;
    EXPECT_FALSE(a.setFile("/nonexistent-folder/analytics.jsonl"));
    EXPECT_TRUE(log.contains("cannot open /nonexistent-folder/analytics.jsonl"));
    a.logEvent("still kept");
    EXPECT_EQ(a.size(), 1u);
}

// Threads log while another reads: every event arrives once, each thread's in its own order, and the
// file holds a whole line for each.
TEST(AnalyticsTest, ManyThreadsAtOnce) {
    apptest::GameFolder folder;
    Analytics a;
    ASSERT_TRUE(a.setFile(folder.save() / "analytics.jsonl"));
    constexpr int kThreads = 6, kEach = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&a, t] {
            for (int i = 0; i < kEach; ++i)
                a.logEvent("t" + std::to_string(t), {{"i", std::int64_t{i}}});
        });
    // The results are dropped: this thread is only there to read the list while the others make it
    // grow.
    std::thread reader([&a] {
        for (int i = 0; i < 200; ++i) {
            (void)a.countSince(0, "t0");
            (void)a.since(a.size() / 2);
        }
    });
    for (auto& th : threads) th.join();
    reader.join();
    // Detached only after the writers have joined, because an event logged later would be missing
    // from the file's line count.
    a.setFile({});

    auto events = a.events();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(kThreads * kEach));
    std::map<std::string, std::int64_t> next;
    for (const auto& e : events) {
        ASSERT_EQ(e.params.size(), 1u);
        // A name's counter starts at 0, so each thread's events must carry 0, 1, ... 399 in turn;
        // a lost, repeated or swapped one fails. How the threads interleave is left open.
        EXPECT_EQ(std::get<std::int64_t>(e.params[0].second), next[e.name]++) << e.name;
    }
    std::ifstream in(folder.save() / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        ASSERT_TRUE(line.rfind("{\"event\":\"t", 0) == 0 && line.back() == '}') << line;
    EXPECT_EQ(lines, kThreads * kEach);
}

}  // namespace
