// Tests of the preference store: typed values, the file form, unreadable files, failed writes and
// crashes in the middle of a save.

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Floats are compared by bit pattern because == is wrong for a round trip: it takes -0.0f for
// 0.0f, and a NaN never equals itself.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Copies the whole file unchanged, NUL bytes included. A file that can't be opened gives an empty
// string, the same as an empty file, so check for existence separately where the difference
// matters.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The stream closes on return, so the bytes are there for the
// store that the test opens next.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists folders as well as files, but doesn't descend into them. The order of a directory_iterator
// is unspecified; the set lets tests compare the whole content with a literal.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A fresh folder per test, removed afterwards.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp() replaces the X's in place, so it needs a writable buffer, and `pattern` holds
        // the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        // The error_code overload doesn't throw, so a failed cleanup doesn't turn a passing test
        // into a failing one.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    fs::path file_;
};

// A backend whose failures the test chooses.
class FakeBackend : public PrefsBackend {
public:
    // Held by shared_ptr because the store takes ownership of the backend: the test keeps its own
    // pointer to switch failures on and to look at the text later. An empty `text` means nothing
    // is stored, and `writes` counts failed attempts too.
    struct State {
        std::optional<std::string> text;
        bool failWrites = false;
        bool failMoveAside = false;
        int writes = 0;
    };
    explicit FakeBackend(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::optional<std::string> read() override { return state_->text; }
    // A chosen failure leaves `text` as it was, so a test can check that the old content outlives
    // the failed save.
    bool write(const std::string& text) override {
        ++state_->writes;
        if (state_->failWrites) return false;
        state_->text = text;
        return true;
    }
    // An empty result means the text could not be moved and is still in place. On success the text
    // is gone from the backend and a non-empty name comes back.
    std::string moveAside() override {
        if (state_->failMoveAside) return {};
        state_->text.reset();
        return "aside";
    }

private:
    std::shared_ptr<State> state_;
};

TEST(Prefs, TypedReadsGiveTheDefaultForAbsentKeysAndOtherTypes) {
    Prefs p;
    p.writeInt("i", 3);
    p.writeFloat("f", 0.5f);
    p.writeString("s", "text");

    EXPECT_EQ(p.readInt("i"), 3);
    EXPECT_EQ(p.readFloat("f"), 0.5f);
    EXPECT_EQ(p.readString("s"), "text");
    EXPECT_EQ(p.readInt("absent"), 0);
    EXPECT_EQ(p.readInt("absent", 7), 7);
    EXPECT_EQ(p.readFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(p.readString("absent", "dflt"), "dflt");
    // A key of another type reads as the default, never as a conversion.
    EXPECT_EQ(p.readInt("f", 7), 7);
    EXPECT_EQ(p.readInt("s", 7), 7);
    EXPECT_EQ(p.readFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(p.readString("i", "dflt"), "dflt");

    // A write replaces the value whatever its type was.
    p.writeString("i", "now text");
    // "i" holds a string now, so the int read falls back to its default of -1 and the old 3 must
    // not show through.
    EXPECT_EQ(p.readInt("i", -1), -1);
    EXPECT_EQ(p.readString("i"), "now text");
    ASSERT_TRUE(p.value("i").has_value());
    EXPECT_TRUE(std::holds_alternative<std::string>(*p.value("i")));
    p.writeFloat("s", 2.0f);
    EXPECT_EQ(p.readString("s", "dflt"), "dflt");
    EXPECT_EQ(p.readFloat("s"), 2.0f);

    // The keys come back sorted, not in the order of writing, which was i, f, s.
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"f", "i", "s"}));
    EXPECT_EQ(p.size(), 3u);
    p.erase("i");
    // Erasing an absent key does nothing; the keys "f" and "s" are untouched.
    p.erase("never there");
    EXPECT_FALSE(p.contains("i"));
    EXPECT_FALSE(p.value("i").has_value());
    EXPECT_EQ(p.readString("i", "dflt"), "dflt");
    EXPECT_TRUE(p.contains("f"));
    p.eraseAll();
    EXPECT_EQ(p.size(), 0u);
    EXPECT_TRUE(p.keys().empty());
}

TEST_F(PrefsFileTest, EveryValueAndKeyRoundTripsThroughTheFileExactly) {
    // "format" and "values" are also the names of the file's own top-level members, and {"int":3}
    // looks like a stored value; as keys they must stay plain text. The literal with the NUL needs
    // its length, 8, because the constructor without one stops at the NUL. The split literals keep
    // a hex escape from swallowing a following c or d as another hex digit.
    const std::vector<std::string> oddKeys = {
        "", "with \"quotes\"", "slash/and\\back", "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xF0\x9F\x8E\x83",
        "new\nline\ttab", std::string("nul\0byte", 8), "{\"int\":3}", "format", "values"};
    // These are the values a decimal text form loses most easily: the sign of zero, subnormals,
    // both ends of the range, infinities and NaNs. The last pattern is a negative NaN with payload
    // bits, which must come back as well, so writing just "NaN" would not be enough.
    const std::vector<float> floats = {
        0.1f, -0.0f, 0.0f, 1.0f / 3.0f, 3.14159265f, 16777216.0f, 1e-45f,
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::epsilon(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0xFFC12345u)};
    const std::vector<int> ints = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::vector<std::string> strings = {"", "line\nbreak \"quoted\" \\", std::string("a\0b", 3),
                                              "\xE6\x97\xA5\xE6\x9C\xAC"};

    // Neither folder exists yet, so the save below also shows that missing parent folders are
    // created.
    std::unique_ptr<Prefs> p = Prefs::inFolder(folder_ / "nested" / "deeper");
    for (std::size_t i = 0; i < oddKeys.size(); ++i) p->writeString(oddKeys[i], "value of key " + std::to_string(i));
    for (std::size_t i = 0; i < floats.size(); ++i) p->writeFloat("float " + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < ints.size(); ++i) p->writeInt("int " + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) p->writeString("string " + std::to_string(i), strings[i]);
    // The fixed seed gives the same patterns on each run. Raw 32-bit patterns cover the whole
    // format: about one in 256 has all exponent bits set, so roughly a dozen of the 3000 are
    // infinities or NaNs.
    std::mt19937 random(1234);
    std::vector<float> randomFloats;
    for (int i = 0; i < 3000; ++i) {
        randomFloats.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
        p->writeFloat("random " + std::to_string(i), randomFloats.back());
    }
    // Starts before the save, so the check for no log lines below covers both the writing and the
    // reading back.
    LogCapture log;
    ASSERT_TRUE(p->save());

    EXPECT_EQ(namesIn(folder_ / "nested" / "deeper"), std::set<std::string>{"prefs.json"});
    std::unique_ptr<Prefs> back = Prefs::inFolder(folder_ / "nested" / "deeper");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_EQ(log.lines().size(), 0u) << log.lines().front().text;
    EXPECT_EQ(back->keys(), p->keys());
    for (std::size_t i = 0; i < oddKeys.size(); ++i)
        EXPECT_EQ(back->readString(oddKeys[i]), "value of key " + std::to_string(i)) << i;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Goes through value() so that the stored type is checked too; readFloat() would hide a
        // missing key or a changed type behind its default.
        auto v = back->value("float " + std::to_string(i));
        ASSERT_TRUE(v && std::holds_alternative<float>(*v)) << i;
        EXPECT_EQ(bits(std::get<float>(*v)), bits(floats[i])) << "float " << floats[i];
    }
    for (std::size_t i = 0; i < randomFloats.size(); ++i)
        EXPECT_EQ(bits(back->readFloat("random " + std::to_string(i))), bits(randomFloats[i])) << randomFloats[i];
    // 42 is not among the written ints, so a lost key can't pass for a stored value, as a default
    // of 0 could for the first one.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(back->readInt("int " + std::to_string(i), 42), ints[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(back->readString("string " + std::to_string(i)), strings[i]);
    EXPECT_EQ(back->serialize(), p->serialize());
}

TEST_F(PrefsFileTest, ReadsTheDocumentedFileForm) {
    // Written by hand rather than by save(), so a change made to the writer and the reader
    // together still fails here. "whole" has no decimal point: the type comes from the member name
    // "float", not from how the number looks. Unsorted keys and a line break between members are
    // accepted.
    writeFile(file_, R"({"format":1,"values":{"key":{"int":3},"k2":{"float":0.5},"k3":{"string":"x"},
                         "whole":{"float":2},"big":{"float":-1e30}}})");
    LogCapture log;
    Prefs p(filePrefsBackend(file_));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(p.readInt("key"), 3);
    EXPECT_EQ(p.readFloat("k2"), 0.5f);
    EXPECT_EQ(p.readString("k3"), "x");
    EXPECT_EQ(p.readFloat("whole"), 2.0f);
    EXPECT_EQ(p.readFloat("big"), -1e30f);
    EXPECT_EQ(p.size(), 5u);
}

TEST_F(PrefsFileTest, UnreadableFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        // A std::string because the first case starts with a NUL byte, which would end a plain C
        // string at once.
        std::string bytes;
        const char* reason;  // part of the logged error
    };
    // The numeric cases sit just outside their types: 2147483648 is one more than the largest int,
    // and 1e300 fits a double but not a float. For the deep case, the text before the first '[' is
    // 33 characters long and opens three objects. 1021 brackets then reach level 1024, and the
    // 1022nd, at column 33 + 1022 = 1055, is the one refused. A change to that prefix or to the
    // limit moves the column.
    const std::vector<Case> cases = {
        {"garbage", std::string("\x00\xFFnot json at all", 17), "not JSON"},
        {"empty file", "", "not JSON"},
        {"truncated", R"({"format":1,"values":{"a":{"int":3},"b":{"str)", "not JSON"},
        {"top level is an array", R"([{"format":1}])", "top level is not an object"},
        {"no format", R"({"values":{}})", "no \"format\""},
        {"newer format", R"({"format":2,"values":{}})", "format is 2"},
        {"unknown top-level member", R"({"format":1,"values":{},"extra":0})", "\"extra\""},
        {"values is not an object", R"({"format":1,"values":[]})", "no \"values\" object"},
        {"value of unknown type", R"({"format":1,"values":{"a":{"int":1},"b":{"bool":true}}})", "unknown type \"bool\""},
        {"value with two types", R"({"format":1,"values":{"a":{"int":1,"float":1.0}}})", "value \"a\""},
        {"int holding text", R"({"format":1,"values":{"a":{"int":"3"}}})", "not an int"},
        {"int out of range", R"({"format":1,"values":{"a":{"int":2147483648}}})", "not an int"},
        {"float out of range", R"({"format":1,"values":{"a":{"float":1e300}}})", "not a float"},
        {"string holding a number", R"({"format":1,"values":{"a":{"string":5}}})", "not a string"},
        // Printing so deep a value for the error line would overflow the stack.
        {"value nested too deep",
         R"({"format":1,"values":{"a":{"int":)" + std::string(100000, '[') + std::string(100000, ']') + "}}}",
         "nested deeper than 1024 levels at line 1, column 1055"},
    };
    // All cases share one folder and run within moments of each other, so later aside files must
    // take fresh names instead of replacing the earlier ones.
    std::map<std::string, std::string> asideFiles;  // name -> bytes it must still hold
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file_, c.bytes);
        // Taken after the bad file is written, so the only name that can be new afterwards is the
        // one it was moved to.
        const std::set<std::string> before = namesIn(folder_);
        // A fresh capture for each case, so the count of exactly one error does not include
        // earlier cases.
        LogCapture log;
        {
            Prefs p(filePrefsBackend(file_));
            EXPECT_EQ(p.size(), 0u);
            ASSERT_EQ(log.count(LogLevel::Error), 1);
            const std::string line = log.lines().back().text;
            EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;

            EXPECT_FALSE(fs::exists(file_));
            std::vector<std::string> added;
            for (const std::string& name : namesIn(folder_))
                if (!before.count(name)) added.push_back(name);
            ASSERT_EQ(added.size(), 1u);
            // rfind() with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(added[0].rfind("prefs.json.corrupt-", 0), 0u) << added[0];
            EXPECT_NE(line.find(added[0]), std::string::npos) << "the error names where the file went: " << line;
            asideFiles[added[0]] = c.bytes;

            // Moving the bad file away leaves the path free, so the store that reported the error
            // can still be used and saved.
            p.writeInt("after", 1);
            EXPECT_TRUE(p.save());
        }
        Prefs again(filePrefsBackend(file_));
        EXPECT_EQ(again.readInt("after"), 1);
        // Still one error: the second opening found a readable file and added none.
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    // The map would merge two cases that got the same aside name, so equal sizes prove the names
    // distinct. The loop below then checks that no later case changed an earlier file's bytes.
    ASSERT_EQ(asideFiles.size(), cases.size());
    for (const auto& [name, bytes] : asideFiles) EXPECT_EQ(readFile(folder_ / name), bytes) << name;
}

TEST(Prefs, UnreadableTextThatCannotBeMovedAsideIsNeverSavedOver) {
    auto state = std::make_shared<FakeBackend::State>();
    state->text = "{ broken";
    state->failMoveAside = true;
    LogCapture log;
    Prefs p(std::make_unique<FakeBackend>(state));
    EXPECT_EQ(p.size(), 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    p.writeInt("a", 1);
    // The save is refused before it reaches the backend: `writes` stays 0 although this backend
    // would have accepted the text. The refusal logs the second error.
    EXPECT_FALSE(p.save());
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_EQ(state->writes, 0);
    EXPECT_EQ(state->text, "{ broken");
}

TEST(Prefs, SaveReportsABackendThatCannotWrite) {
    auto state = std::make_shared<FakeBackend::State>();
    Prefs p(std::make_unique<FakeBackend>(state));
    p.writeInt("a", 1);
    ASSERT_TRUE(p.save());
    // A copy, not a reference, because the backend changes `state->text` in place on a successful
    // write.
    const std::optional<std::string> saved = state->text;
    state->failWrites = true;
    p.writeInt("a", 2);
    LogCapture log;
    EXPECT_FALSE(p.save());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(state->text, saved);
}

// Restores the file size limit and SIGXFSZ, whatever the test does in between.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so any file written while this object lives is
    // affected. Keep its scope to the one save under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the signal handler returns, the reverse of the constructor, so at
    // no point does the low limit meet the default action of SIGXFSZ, which ends the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

TEST_F(PrefsFileTest, FailedWriteReturnsFalseAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        bool tempIsDirectory;  // else: the file size limit cuts the write short
    };
    for (Case c : {Case{"temp path is a directory", true}, Case{"write cut short by the file size limit", false}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, since the check of its names at the end allows
        // nothing but the store's file.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Prefs p(filePrefsBackend(file_));
        p.writeInt("version", 1);
        ASSERT_TRUE(p.save());
        const std::string old = readFile(file_);

        p.writeInt("version", 2);
        for (int i = 0; i < 2000; ++i) p.writeString("key " + std::to_string(i), std::string(40, 'x'));
        // Makes sure that the 4096-byte limit really cuts the write short. The 2000 values of 40
        // characters alone are 80000 bytes.
        ASSERT_GT(p.serialize().size(), 65536u);
        LogCapture log;
        bool saved;
        if (c.tempIsDirectory) {
            // A folder at the temp path can't be opened as a file for writing, so the save fails
            // before any byte is written.
            fs::create_directory(prefsTempPath(file_));
            saved = p.save();
            EXPECT_TRUE(fs::is_directory(prefsTempPath(file_))) << "what was at the temp path is left alone";
            fs::remove(prefsTempPath(file_));
        } else {
            // The block ends the limit right after the save, before the later checks and the save
            // that must succeed.
            FileSizeLimit limit(4096);
            saved = p.save();
        }
        EXPECT_FALSE(saved);
        EXPECT_GE(log.count(LogLevel::Error), 1);
        EXPECT_EQ(readFile(file_), old);
        EXPECT_EQ(namesIn(folder_), std::set<std::string>{"prefs.json"}) << "no temp file is left behind";
        // A separate store reads the file, because `p` already holds version 2 in memory.
        EXPECT_EQ(Prefs(filePrefsBackend(file_)).readInt("version"), 1);

        // The store keeps its values, and the next save that can write does.
        EXPECT_TRUE(p.save());
        EXPECT_EQ(Prefs(filePrefsBackend(file_)).readInt("version"), 2);
    }
}

TEST(Prefs, CurrentStoreIsTheOneLastMadeCurrentUntilItDies) {
    EXPECT_EQ(Prefs::current(), nullptr);
    EXPECT_THROW(prefs(), std::logic_error);
    {
        Prefs first;
        first.makeCurrent();
        EXPECT_EQ(&prefs(), &first);
        {
            Prefs second;
            EXPECT_EQ(Prefs::current(), &first);
            second.makeCurrent();
            EXPECT_EQ(&prefs(), &second);
        }
        // The death of the current store leaves none current; it does not fall back to `first`,
        // which has to be made current again.
        EXPECT_EQ(Prefs::current(), nullptr);
        first.makeCurrent();
        {
            Prefs other;  // dying without being current leaves the current store alone
        }
        EXPECT_EQ(Prefs::current(), &first);
    }
    EXPECT_EQ(Prefs::current(), nullptr);
    try {
        prefs();
        FAIL() << "prefs() with no current store must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no preference store is current");
    }
}

// The crash test's writer, in the forked child: every save holds one version in every key. It
// continues from the version it finds, so versions never go back across kills. It writes a byte to
// `ready` once its first save is done: a forked child's first steps are slow (every page it touches
// is copied, and more so under the sanitizers), and kills meant for the saving loop should land there.
// Never returns.
[[noreturn]] void writeVersionsUntilKilled(const fs::path& file, int keyCount, int ready) {
    Prefs p(filePrefsBackend(file));
    // The parent saved a full store before the fork, so an empty one means it could not be read.
    // The exit codes 2, 3 and 4 tell a failed save, an empty store and a failed pipe write apart
    // in the parent's message. _exit() skips the exit handlers and buffered output that the child
    // copied from the test process.
    if (p.size() == 0) ::_exit(3);
    int version = p.readInt("version");
    bool first = true;
    // Ends the child by itself if no kill arrives; the parent accepts that exit, code 0, as well
    // as a kill.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        ++version;
        p.writeInt("version", version);
        // One version goes into each key, so a file mixing two saves shows up as a key that
        // differs from "version".
        for (int k = 0; k < keyCount; ++k) p.writeInt("key " + std::to_string(k), version);
        p.writeFloat("half", version * 0.5f);
        p.writeString("text", "version " + std::to_string(version));
        if (!p.save()) ::_exit(2);
        if (first && ::write(ready, "r", 1) != 1) ::_exit(4);
        first = false;
    }
    ::_exit(0);
}

// Temp files of saves that died before their rename are removed once the store has been read; one
// whose process still runs (this one, or another writer) stays, and so does anything not named like a
// temp file of this store.
TEST_F(PrefsFileTest, OpeningTheStoreRemovesTempFilesOfDeadWritersOnly) {
    {
        Prefs p(filePrefsBackend(file_));
        p.writeInt("kept", 7);
        ASSERT_TRUE(p.save());
    }
    // Process ids that ran and are gone: children that have exited and been reaped.
    std::vector<pid_t> dead;
    for (int i = 0; i < 3; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ::_exit(0);
        // Reaping matters: until it is waited for, an exited child still holds its process id and
        // could pass for a running writer.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        dead.push_back(child);
    }
    // A live writer in another process: a child that waits to be killed.
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    // Cut off in the middle of a value, as an interrupted write would leave it. Reading it as the
    // store would log an error, which the test rules out below.
    const std::string torn = R"({"format":1,"values":{"kept":{"int")";
    writeFile(file_.string() + ".tmp" + std::to_string(dead[0]), torn);
    writeFile(file_.string() + ".tmp" + std::to_string(dead[2]), torn);
    // The names that must survive: the store itself, temp files of the two running processes, a
    // folder with a dead writer's id, and suffixes that are no process id. These are an empty one,
    // letters, digits followed by a letter, a negative number, and twenty nines, which overflow
    // even 64 bits. The last name has a dead id but belongs to another store.
    const std::set<std::string> stay = {
        "prefs.json",
        "prefs.json.tmp" + std::to_string(::getpid()),
        "prefs.json.tmp" + std::to_string(live),
        "prefs.json.tmp" + std::to_string(dead[1]),  // a folder, not a file
        "prefs.json.tmp",
        "prefs.json.tmpabc",
        "prefs.json.tmp12x",
        "prefs.json.tmp-5",
        "prefs.json.tmp99999999999999999999",
        "other.json.tmp" + std::to_string(dead[0]),
    };
    // Made before the loop, which skips existing names; otherwise the loop would create an
    // ordinary file here, one that opening the store removes.
    fs::create_directory(file_.string() + ".tmp" + std::to_string(dead[1]));
    for (const std::string& name : stay)
        if (!fs::exists(folder_ / name)) writeFile(folder_ / name, torn);

    LogCapture log;
    Prefs p(filePrefsBackend(file_));
    EXPECT_EQ(p.readInt("kept"), 7);
    // Comparing the full set checks both directions: the files of dead[0] and dead[2] are gone,
    // and nothing else is.
    EXPECT_EQ(namesIn(folder_), stay);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ::kill(live, SIGKILL);
    // The killed child has to be reaped before the store is opened again, as its id exists until
    // then.
    ASSERT_EQ(::waitpid(live, nullptr, 0), live);

    // Once that writer is gone, the next opening removes its file too; the store saves as before.
    Prefs again(filePrefsBackend(file_));
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp" + std::to_string(live)));
    EXPECT_TRUE(fs::exists(file_.string() + ".tmp" + std::to_string(::getpid())));
    // This process's temp path still holds the torn text, so the save also has to cope with a
    // leftover at its own temp name.
    EXPECT_TRUE(again.save());
    EXPECT_EQ(Prefs(filePrefsBackend(file_)).readInt("kept"), 7);
}

TEST_F(PrefsFileTest, KilledWhileSavingLeavesOneWholeVersion) {
    constexpr int kKeys = 300;
    constexpr int kKills = 60;
    {
        // Gives the first writer a complete version 0 to continue from; it would exit with 3 on an
        // empty store.
        Prefs p(filePrefsBackend(file_));
        p.writeInt("version", 0);
        for (int k = 0; k < kKeys; ++k) p.writeInt("key " + std::to_string(k), 0);
        p.writeFloat("half", 0.0f);
        p.writeString("text", "version 0");
        ASSERT_TRUE(p.save());
    }
    // Differs on each run so that the kills land at new moments over time; the trace prints it
    // with a failure. The same seed repeats the delays but not the scheduling of the processes.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> anyMomentUs(0, 20000);
    std::uniform_int_distribution<int> inWriteUs(0, 1000);

    int lastVersion = 0;
    int interruptedWrites = 0;
    LogCapture log;
    for (int attempt = 0; attempt < kKills; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeVersionsUntilKilled(file_, kKeys, ready[1]);
        ::close(ready[1]);
        // The random delay counts from the writer's first save, not from the fork.
        pollfd wait{ready[0], POLLIN, 0};
        char byte;
        // The parent has closed its copy of the write end, so a child that dies early closes the
        // pipe: poll() returns at once, read() gives 0 bytes and `started` is false, without
        // waiting out the 5 seconds.
        const bool started = ::poll(&wait, 1, 5000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        // Every other kill aims at a write in progress: most of the writer's time goes to building
        // and serialising its values, and a kill inside the short write is what this test is for.
        if (started && attempt % 2 == 1) {
            const fs::path temp = file_.string() + ".tmp" + std::to_string(child);  // prefsTempPath() in the child
            // Bounds the wait in case the temp file is never seen. The loop spins without sleeping
            // because the file exists only briefly and a sleep could miss it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            std::error_code ec;
            while (!fs::exists(temp, ec) && std::chrono::steady_clock::now() < giveUp) {
            }
            ::usleep(static_cast<useconds_t>(inWriteUs(random)));
        } else if (started) {
            ::usleep(static_cast<useconds_t>(anyMomentUs(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit code 0 is accepted because the writer may reach its own deadline before the kill
        // arrives.
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "the writer failed on its own, status " << status;
        // Checked only after waitpid(), so a writer that failed to start has still been killed and
        // reaped when the test stops here.
        ASSERT_TRUE(started) << "the writer did not start within 5 s";

        // A killed write leaves its temp file, never a torn store.
        for (const std::string& name : namesIn(folder_)) {
            ASSERT_EQ(name.find(".corrupt"), std::string::npos) << name;
            // Has to happen before the store is opened below: opening removes the temp files of
            // dead writers, and the interrupted write would go uncounted. Removing the file here
            // also keeps it from being counted twice.
            if (name.rfind("prefs.json.tmp", 0) == 0) {
                ++interruptedWrites;
                fs::remove(folder_ / name);
            }
        }
        Prefs p(filePrefsBackend(file_));
        ASSERT_EQ(log.count(LogLevel::Error), 0) << log.lines().front().text;
        // The 300 numbered keys plus "version", "half" and "text" make 303.
        ASSERT_EQ(p.size(), static_cast<std::size_t>(kKeys + 3));
        const int version = p.readInt("version", -1);
        // Each writer continues from the version it finds, so a lower number would mean that a
        // finished save was lost.
        ASSERT_GE(version, lastVersion);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(p.readInt("key " + std::to_string(k), -1), version) << "key " << k;
        ASSERT_EQ(p.readFloat("half", -1.0f), version * 0.5f);
        ASSERT_EQ(p.readString("text"), "version " + std::to_string(version));
        lastVersion = version;
    }
    EXPECT_GT(lastVersion, 0) << "the writer never finished a save";
    // Guards the test itself: half of the 60 kills aim at a write, and if none hits one, the
    // checks above have only seen files between saves.
    EXPECT_GT(interruptedWrites, 0) << "no kill landed during a write, so the test proved nothing";
    std::cout << "[ prefs    ] " << kKills << " kills, " << interruptedWrites << " during a write, last version "
              << lastVersion << "\n";
}

}  // namespace
}  // namespace engine
