// The simulated ad networks' behaviour table, its JSON form, and the record of requests and shows.
#include "engine/core/Json.h"

#include "engine/core/Json.h"
#include "services/AdSimulation.h"
#include "engine/core/Json.h"

#include "engine/core/Json.h"
#include <fstream>
#include <iterator>
#include "engine/core/Json.h"

#include "engine/core/Json.h"
namespace services {
#include "engine/core/Json.h"

#include "engine/core/Json.h"
namespace {
#include "engine/core/Json.h"

#include "engine/core/Json.h"
constexpr const char* kFormats[] = {"banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open", "native"};
#include "engine/core/Json.h"
constexpr const char* kOutcomes[] = {"complete", "skip", "fail"};
#include "engine/core/Json.h"

#include "engine/core/Json.h"
using nlohmann::json;
#include "engine/core/Json.h"

#include "engine/core/Json.h"
[[noreturn]] void bad(const std::string& where, const std::string& key, const std::string& what) {
#include "engine/core/Json.h"
    throw AdTableError(where + ": " + key + ": " + what);
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
double seconds(const json& v, const std::string& where, const std::string& key) {
#include "engine/core/Json.h"
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1e6)
#include "engine/core/Json.h"
        bad(where, key, "expected seconds from 0 to 1000000, found " + v.dump());
#include "engine/core/Json.h"
    return v.get<double>();
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
bool flag(const json& v, const std::string& where, const std::string& key) {
#include "engine/core/Json.h"
    if (!v.is_boolean()) bad(where, key, "expected true or false, found " + v.dump());
#include "engine/core/Json.h"
    return v.get<bool>();
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
}  // namespace
#include "engine/core/Json.h"

#include "engine/core/Json.h"
const char* networkName(AdNetworkId network) { return network == AdNetworkId::First ? "first" : "second"; }
#include "engine/core/Json.h"
const char* formatName(AdFormat format) { return kFormats[static_cast<int>(format)]; }
#include "engine/core/Json.h"
const char* outcomeName(ShowOutcome outcome) { return kOutcomes[static_cast<int>(outcome)]; }
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::optional<AdNetworkId> networkFromName(std::string_view name) {
#include "engine/core/Json.h"
    if (name == "first") return AdNetworkId::First;
#include "engine/core/Json.h"
    if (name == "second") return AdNetworkId::Second;
#include "engine/core/Json.h"
    return std::nullopt;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"
std::optional<AdFormat> formatFromName(std::string_view name) {
#include "engine/core/Json.h"
    for (int i = 0; i < 6; ++i)
#include "engine/core/Json.h"
        if (name == kFormats[i]) return static_cast<AdFormat>(i);
#include "engine/core/Json.h"
    return std::nullopt;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"
std::optional<ShowOutcome> outcomeFromName(std::string_view name) {
#include "engine/core/Json.h"
    for (int i = 0; i < 3; ++i)
#include "engine/core/Json.h"
        if (name == kOutcomes[i]) return static_cast<ShowOutcome>(i);
#include "engine/core/Json.h"
    return std::nullopt;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
AdSimulation& AdSimulation::instance() {
#include "engine/core/Json.h"
    static AdSimulation simulation;
#include "engine/core/Json.h"
    return simulation;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::size_t AdSimulation::key(AdNetworkId network, AdFormat format) {
#include "engine/core/Json.h"
    return static_cast<std::size_t>(network) * 6 + static_cast<std::size_t>(format);
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
AdBehaviour AdSimulation::behaviour(AdNetworkId network, AdFormat format) const {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    return behaviours_[key(network, format)];
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::setBehaviour(AdNetworkId network, AdFormat format, const AdBehaviour& behaviour) {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    behaviours_[key(network, format)] = behaviour;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
SetupBehaviour AdSimulation::setup(AdNetworkId network) const {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    return setups_[static_cast<int>(network)];
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::setSetup(AdNetworkId network, const SetupBehaviour& setup) {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    setups_[static_cast<int>(network)] = setup;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::resetBehaviours() {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    behaviours_.assign(12, AdBehaviour{});
#include "engine/core/Json.h"
    setups_[0] = setups_[1] = SetupBehaviour{};
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::applyTable(const json& table, const std::string& where) {
#include "engine/core/Json.h"
    // Built on copies, so a table with a fault changes nothing.
#include "engine/core/Json.h"
    std::vector<AdBehaviour> behaviours;
#include "engine/core/Json.h"
    SetupBehaviour setups[2];
#include "engine/core/Json.h"
    {
#include "engine/core/Json.h"
        std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
        behaviours = behaviours_;
#include "engine/core/Json.h"
        setups[0] = setups_[0];
#include "engine/core/Json.h"
        setups[1] = setups_[1];
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    if (!table.is_object()) bad(where, "(top)", "expected an object with \"first\" and \"second\"");
#include "engine/core/Json.h"
    for (const auto& [networkKey, formats] : table.items()) {
#include "engine/core/Json.h"
        auto network = networkFromName(networkKey);
#include "engine/core/Json.h"
        if (!network) bad(where, networkKey, "unknown network (first, second)");
#include "engine/core/Json.h"
        if (!formats.is_object()) bad(where, networkKey, "expected an object of formats");
#include "engine/core/Json.h"
        for (const auto& [formatKey, fields] : formats.items()) {
#include "engine/core/Json.h"
            const std::string path = networkKey + "." + formatKey;
#include "engine/core/Json.h"
            if (!fields.is_object()) bad(where, path, "expected an object");
#include "engine/core/Json.h"
            if (formatKey == "setup") {
#include "engine/core/Json.h"
                SetupBehaviour& s = setups[static_cast<int>(*network)];
#include "engine/core/Json.h"
                for (const auto& [field, v] : fields.items()) {
#include "engine/core/Json.h"
                    const std::string at = path + "." + field;
#include "engine/core/Json.h"
                    if (field == "succeed") s.succeed = flag(v, where, at);
#include "engine/core/Json.h"
                    else if (field == "supported") s.supported = flag(v, where, at);
#include "engine/core/Json.h"
                    else if (field == "latency") s.latency = seconds(v, where, at);
#include "engine/core/Json.h"
                    else bad(where, at, "unknown key (succeed, supported, latency)");
#include "engine/core/Json.h"
                }
#include "engine/core/Json.h"
                continue;
#include "engine/core/Json.h"
            }
#include "engine/core/Json.h"
            auto format = formatFromName(formatKey);
#include "engine/core/Json.h"
            if (!format) bad(where, path, "unknown format");
#include "engine/core/Json.h"
            AdBehaviour& b = behaviours[key(*network, *format)];
#include "engine/core/Json.h"
            for (const auto& [field, v] : fields.items()) {
#include "engine/core/Json.h"
                const std::string at = path + "." + field;
#include "engine/core/Json.h"
                if (field == "fill") {
#include "engine/core/Json.h"
                    b.fill = flag(v, where, at);
#include "engine/core/Json.h"
                } else if (field == "latency") {
#include "engine/core/Json.h"
                    b.latency = seconds(v, where, at);
#include "engine/core/Json.h"
                } else if (field == "duration") {
#include "engine/core/Json.h"
                    b.duration = seconds(v, where, at);
#include "engine/core/Json.h"
                } else if (field == "expiry") {
#include "engine/core/Json.h"
                    b.expiry = seconds(v, where, at);
#include "engine/core/Json.h"
                } else if (field == "show") {
#include "engine/core/Json.h"
                    auto outcome = v.is_string() ? outcomeFromName(v.get<std::string>()) : std::nullopt;
#include "engine/core/Json.h"
                    if (!outcome) bad(where, at, "expected \"complete\", \"skip\" or \"fail\", found " + v.dump());
#include "engine/core/Json.h"
                    b.show = *outcome;
#include "engine/core/Json.h"
                } else if (field == "paid") {
#include "engine/core/Json.h"
                    if (!v.is_number_integer() || v.get<std::int64_t>() < 0)
#include "engine/core/Json.h"
                        bad(where, at, "expected a whole number of millionths, found " + v.dump());
#include "engine/core/Json.h"
                    b.paidMicros = v.get<std::int64_t>();
#include "engine/core/Json.h"
                } else if (field == "close") {
                    if (!v.is_string() || (v != "viewer" && v != "person"))
                        bad(where, at, "expected \"viewer\" or \"person\", found " + v.dump());
                    b.personCloses = v == "person";
                } else if (field == "currency") {
#include "engine/core/Json.h"
                    if (!v.is_string()) bad(where, at, "expected a currency code, found " + v.dump());
#include "engine/core/Json.h"
                    b.currency = v.get<std::string>();
#include "engine/core/Json.h"
                } else {
#include "engine/core/Json.h"
                    bad(where, at, "unknown key (fill, latency, show, duration, paid, currency, expiry, close)");
#include "engine/core/Json.h"
                }
#include "engine/core/Json.h"
            }
#include "engine/core/Json.h"
        }
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    behaviours_ = std::move(behaviours);
#include "engine/core/Json.h"
    setups_[0] = setups[0];
#include "engine/core/Json.h"
    setups_[1] = setups[1];
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::applyFile(const std::filesystem::path& file) {
#include "engine/core/Json.h"
    std::error_code ec;
#include "engine/core/Json.h"
    if (!std::filesystem::exists(file, ec)) return;
#include "engine/core/Json.h"
    std::ifstream in(file, std::ios::binary);
#include "engine/core/Json.h"
    if (!in) throw AdTableError(file.string() + ": cannot be read");
#include "engine/core/Json.h"
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (auto fault = engine::jsonNestingFault(text)) throw AdTableError(file.string() + ": " + *fault);
    json table = json::parse(text, nullptr, false);
#include "engine/core/Json.h"
    if (table.is_discarded()) throw AdTableError(file.string() + ": not valid JSON");
#include "engine/core/Json.h"
    applyTable(table, file.string());
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::record(Entry entry) {
#include "engine/core/Json.h"
    std::function<void(const Entry&)> observer;
#include "engine/core/Json.h"
    {
#include "engine/core/Json.h"
        std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
        entries_.push_back(entry);
#include "engine/core/Json.h"
        observer = observer_;
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    if (observer) observer(entry);
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::size_t AdSimulation::size() const {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    return entries_.size();
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
std::vector<AdSimulation::Entry> AdSimulation::since(std::size_t position) const {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    if (position >= entries_.size()) return {};
#include "engine/core/Json.h"
    return {entries_.begin() + static_cast<std::ptrdiff_t>(position), entries_.end()};
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
int AdSimulation::count(std::size_t position, AdNetworkId network, AdFormat format, Entry::Kind kind) const {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    int n = 0;
#include "engine/core/Json.h"
    for (std::size_t i = position; i < entries_.size(); ++i) {
#include "engine/core/Json.h"
        const Entry& e = entries_[i];
#include "engine/core/Json.h"
        if (e.network == network && e.format == format && e.kind == kind) ++n;
#include "engine/core/Json.h"
    }
#include "engine/core/Json.h"
    return n;
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::clearRecord() {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    entries_.clear();
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
void AdSimulation::setObserver(std::function<void(const Entry&)> observer) {
#include "engine/core/Json.h"
    std::lock_guard lock(mutex_);
#include "engine/core/Json.h"
    observer_ = std::move(observer);
#include "engine/core/Json.h"
}
#include "engine/core/Json.h"

#include "engine/core/Json.h"
}  // namespace services
#include "engine/core/Json.h"
