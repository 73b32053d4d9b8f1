// The log's one shared line list, its switch and its echo to standard error.

#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The mutex guards both the lines and the echo.
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::function<void(const LogLine&)> echo = [](const LogLine& line) {
        std::fprintf(stderr, "[%s] %s\n", log::levelName(line.level), line.text.c_str());
    };
};

// Built on first use, so a line written during another file's static initialization finds it
// ready.
LogState& state() {
    static LogState s;
    return s;
}

// Kept outside LogState so that a dropped line costs no lock.
std::atomic<bool> g_enabled{true};

}  // namespace

namespace log {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void write(LogLevel level, std::string_view text) {
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push_back(LogLine{level, std::string(text)});
    // Runs with the mutex held, which keeps echoed lines in list order. The mutex is not
    // recursive, so an echo must not write to the log or read its lines.
    if (s.echo) s.echo(s.lines.back());
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void setEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }
bool enabled() { return g_enabled.load(std::memory_order_relaxed); }

void setEcho(std::function<void(const LogLine&)> echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = std::move(echo);
}

std::vector<LogLine> lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The copy is made under the lock, so callers can walk it while other threads write.
    return s.lines;
}

void clearLines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace log

// Takes the echo out and starts from an empty list, so contains and count see only lines written
// since.
LogCapture::LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    saved_ = std::move(s.echo);
    // A moved-from std::function has an unspecified value, so silence has to be set explicitly.
    s.echo = nullptr;
    s.lines.clear();
    g_enabled = true;
}

// Puts the echo back but leaves the captured lines in the shared list.
LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = std::move(saved_);
    g_enabled = true;
}

bool LogCapture::contains(std::string_view text) const {
    for (const LogLine& line : log::lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const LogLine& line : log::lines())
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
