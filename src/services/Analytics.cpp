// The simulated analytics service: an ordered event record under one lock, and its JSON-lines file.

#include "services/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace services {

Analytics::~Analytics() = default;

Analytics& Analytics::instance() {
    static Analytics analytics;
    return analytics;
}

void Analytics::logEvent(const std::string& name) { logEvent(name, {}); }

void Analytics::logEvent(const std::string& name, Params params) {
    Event event{name, std::move(params)};
    std::lock_guard lock(mutex_);
    if (file_.is_open()) {
        // One flushed line per event, so a crash loses at most the line being written.
        file_ << jsonLine(event) << '\n';
        file_.flush();
    }
    events_.push_back(std::move(event));
}

bool Analytics::setFile(const std::filesystem::path& file) {
    {
        std::lock_guard lock(mutex_);
        if (file_.is_open()) file_.close();
        file_.clear();
        if (file.empty()) return true;
        file_.open(file, std::ios::out | std::ios::app);
        if (file_.is_open()) return true;
    }
    engine::log::error("analytics: cannot open " + file.string() + " for writing");
    return false;
}

std::size_t Analytics::size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

std::vector<Analytics::Event> Analytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<Analytics::Event> Analytics::since(std::size_t position) const {
    std::lock_guard lock(mutex_);
    if (position >= events_.size()) return {};
    return {events_.begin() + static_cast<std::ptrdiff_t>(position), events_.end()};
}

int Analytics::countSince(std::size_t position, const std::string& name) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (std::size_t i = position; i < events_.size(); ++i)
        if (events_[i].name == name) ++n;
    return n;
}

void Analytics::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

std::string Analytics::jsonLine(const Event& event) {
    // ordered_json keeps the parameters in the order the caller gave them.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.params) {
        if (const auto* text = std::get_if<std::string>(&value))
            params[key] = *text;
        else
            params[key] = std::get<std::int64_t>(value);
    }
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["params"] = std::move(params);
    // Text that is not valid UTF-8 is written with replacement characters rather than thrown at the caller.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace services
