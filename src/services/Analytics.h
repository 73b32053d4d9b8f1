#pragma once
// The analytics service as a local simulation: events with ordered parameters, kept in order and
// optionally appended to a file as one JSON line each.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace services {

class Analytics {
public:
    using Value = std::variant<std::string, std::int64_t>;
    using Params = std::vector<std::pair<std::string, Value>>;

    struct Event {
        std::string name;
        Params params;
    };

    Analytics() = default;
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The one service the game talks to.
    static Analytics& instance();

    // Callable from any thread; events keep the order in which the calls took the lock.
    void logEvent(const std::string& name);
    void logEvent(const std::string& name, Params params);

    // Appends every later event to `file` as one JSON line ({"event": NAME, "params": {...}} with the
    // parameters in their given order); an empty path stops writing. False (with an error line in the
    // log) when the file cannot be opened.
    bool setFile(const std::filesystem::path& file);

    // How many events were logged so far: a position that countSince / since start from.
    std::size_t size() const;
    std::vector<Event> events() const;
    std::vector<Event> since(std::size_t position) const;
    // Events named `name` at or after `position`.
    int countSince(std::size_t position, const std::string& name) const;
    void clear();

    // The JSON line written for an event (without the line break).
    static std::string jsonLine(const Event& event);

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::ofstream file_;
};

}  // namespace services
