#pragma once
// The engine's log: information, warning and error lines, one switch for all of it, and capture for tests.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Process-wide and thread-safe: ad-service callbacks write lines from their own threads.
namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// When off, every line is dropped (not printed, not captured).
void setEnabled(bool on);
bool enabled();

// Lines are printed to standard error unless an echo function replaces that (nullptr: silent).
void setEcho(std::function<void(const LogLine&)> echo);

// Every line written since start (or the last clearLines) is kept, for the runner and the tests.
std::vector<LogLine> lines();
void clearLines();

const char* levelName(LogLevel level);

}  // namespace log

// Keeps the log quiet while it lives and restores the echo afterwards; tests read lines() meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const { return log::lines(); }
    bool contains(std::string_view text) const;
    int count(LogLevel level) const;

private:
    std::function<void(const LogLine&)> saved_;
};

}  // namespace engine
