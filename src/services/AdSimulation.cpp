// The simulated ad networks' behaviour table, its JSON form, and the record of requests and shows.

#include "services/AdSimulation.h"

#include <fstream>
#include <iterator>

#include "engine/core/Json.h"

namespace services {

namespace {

// The order must follow AdFormat, because formatName indexes this array by the enum value and
// formatFromName casts the index back: "rewarded-interstitial" sits at 3, the value of
// RewardedInterstitial. A new format also changes the 6 in formatFromName and key, and the table
// size of 12.
constexpr const char* kFormats[] = {"banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open", "native"};
constexpr const char* kOutcomes[] = {"complete", "skip", "fail"};

using nlohmann::json;

// Being noreturn, it lets applyTable dereference an optional right after the check that calls it.
// A message reads like "ads.json: first.banner.latency: expected seconds ...".
[[noreturn]] void bad(const std::string& where, const std::string& key, const std::string& what) {
    throw AdTableError(where + ": " + key + ": " + what);
}

double seconds(const json& v, const std::string& where, const std::string& key) {
    // The type test comes first, since get<double> on a string or object would throw the JSON
    // library's own exception instead of AdTableError. Both bounds are accepted, and whole numbers
    // pass too: 2 becomes 2.0.
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1e6)
        bad(where, key, "expected seconds from 0 to 1000000, found " + v.dump());
    return v.get<double>();
}

bool flag(const json& v, const std::string& where, const std::string& key) {
    // JSON 0 and 1 are numbers, not booleans, so they are rejected here.
    if (!v.is_boolean()) bad(where, key, "expected true or false, found " + v.dump());
    return v.get<bool>();
}

}  // namespace

const char* networkName(AdNetworkId network) { return network == AdNetworkId::First ? "first" : "second"; }
const char* formatName(AdFormat format) { return kFormats[static_cast<int>(format)]; }
const char* outcomeName(ShowOutcome outcome) { return kOutcomes[static_cast<int>(outcome)]; }

std::optional<AdNetworkId> networkFromName(std::string_view name) {
    if (name == "first") return AdNetworkId::First;
    if (name == "second") return AdNetworkId::Second;
    return std::nullopt;
}
std::optional<AdFormat> formatFromName(std::string_view name) {
    // The match is exact and case-sensitive: "app-open" gives index 4, AppOpen, while "App-Open"
    // gives nullopt.
    for (int i = 0; i < 6; ++i)
        if (name == kFormats[i]) return static_cast<AdFormat>(i);
    return std::nullopt;
}
std::optional<ShowOutcome> outcomeFromName(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kOutcomes[i]) return static_cast<ShowOutcome>(i);
    return std::nullopt;
}

AdSimulation& AdSimulation::instance() {
    // Constructed on the first call; the language makes that initialization happen once even when
    // several threads arrive together.
    static AdSimulation simulation;
    return simulation;
}

std::size_t AdSimulation::key(AdNetworkId network, AdFormat format) {
    // Flat index with six slots per network: First/Banner is 0, Second/Rewarded is 1 * 6 + 2 = 8,
    // Second/Native is 11, the last of the 12 slots.
    return static_cast<std::size_t>(network) * 6 + static_cast<std::size_t>(format);
}

AdBehaviour AdSimulation::behaviour(AdNetworkId network, AdFormat format) const {
    std::lock_guard lock(mutex_);
    // Returned by value, so the caller keeps a consistent snapshot that later setBehaviour or
    // applyTable calls don't alter.
    return behaviours_[key(network, format)];
}

void AdSimulation::setBehaviour(AdNetworkId network, AdFormat format, const AdBehaviour& behaviour) {
    std::lock_guard lock(mutex_);
    behaviours_[key(network, format)] = behaviour;
}

SetupBehaviour AdSimulation::setup(AdNetworkId network) const {
    std::lock_guard lock(mutex_);
    return setups_[static_cast<int>(network)];
}

void AdSimulation::setSetup(AdNetworkId network, const SetupBehaviour& setup) {
    std::lock_guard lock(mutex_);
    setups_[static_cast<int>(network)] = setup;
}

void AdSimulation::resetBehaviours() {
    std::lock_guard lock(mutex_);
    // Keeps the 12 slots that key can address. The record and the observer are left alone.
    behaviours_.assign(12, AdBehaviour{});
    setups_[0] = setups_[1] = SetupBehaviour{};
}

void AdSimulation::applyTable(const json& table, const std::string& where) {
    // Built on copies, so a table with a fault changes nothing.
    std::vector<AdBehaviour> behaviours;
    SetupBehaviour setups[2];
    {
        // Starting from the current answers makes tables stack: if one sets first.banner.fill to
        // false and a later one names only latency, fill stays false. The lock covers just the
        // copying, not the checks below.
        std::lock_guard lock(mutex_);
        behaviours = behaviours_;
        setups[0] = setups_[0];
        setups[1] = setups_[1];
    }
    if (!table.is_object()) bad(where, "(top)", "expected an object with \"first\" and \"second\"");
    for (const auto& [networkKey, formats] : table.items()) {
        auto network = networkFromName(networkKey);
        if (!network) bad(where, networkKey, "unknown network (first, second)");
        if (!formats.is_object()) bad(where, networkKey, "expected an object of formats");
        for (const auto& [formatKey, fields] : formats.items()) {
            const std::string path = networkKey + "." + formatKey;
            if (!fields.is_object()) bad(where, path, "expected an object");
            // "setup" sits among the format names but isn't one, so it has to be caught before
            // formatFromName would reject it as an unknown format.
            if (formatKey == "setup") {
                SetupBehaviour& s = setups[static_cast<int>(*network)];
                for (const auto& [field, v] : fields.items()) {
                    const std::string at = path + "." + field;
                    if (field == "succeed") s.succeed = flag(v, where, at);
                    else if (field == "supported") s.supported = flag(v, where, at);
                    else if (field == "latency") s.latency = seconds(v, where, at);
                    else bad(where, at, "unknown key (succeed, supported, latency)");
                }
                continue;
            }
            auto format = formatFromName(formatKey);
            if (!format) bad(where, path, "unknown format");
            // Points into the local copy, whose size stays fixed during the loop, so the reference
            // remains valid while the fields are written.
            AdBehaviour& b = behaviours[key(*network, *format)];
            for (const auto& [field, v] : fields.items()) {
                const std::string at = path + "." + field;
                if (field == "fill") {
                    b.fill = flag(v, where, at);
                } else if (field == "latency") {
                    b.latency = seconds(v, where, at);
                } else if (field == "duration") {
                    b.duration = seconds(v, where, at);
                } else if (field == "expiry") {
                    b.expiry = seconds(v, where, at);
                } else if (field == "show") {
                    // A value that isn't a string becomes nullopt and so gets the same error as an
                    // unknown word.
                    auto outcome = v.is_string() ? outcomeFromName(v.get<std::string>()) : std::nullopt;
                    if (!outcome) bad(where, at, "expected \"complete\", \"skip\" or \"fail\", found " + v.dump());
                    b.show = *outcome;
                } else if (field == "paid") {
                    // The number must be written as an integer: 1000 passes and means 0.001 of the
                    // currency unit, while 1000.0 is a floating-point value in JSON and is
                    // refused.
                    if (!v.is_number_integer() || v.get<std::int64_t>() < 0)
                        bad(where, at, "expected a whole number of millionths, found " + v.dump());
                    b.paidMicros = v.get<std::int64_t>();
                } else if (field == "close") {
                    if (!v.is_string() || (v != "viewer" && v != "person"))
                        bad(where, at, "expected \"viewer\" or \"person\", found " + v.dump());
                    b.personCloses = v == "person";
                } else if (field == "currency") {
                    // Only the type is checked; any string is taken as it stands.
                    if (!v.is_string()) bad(where, at, "expected a currency code, found " + v.dump());
                    b.currency = v.get<std::string>();
                } else {
                    bad(where, at, "unknown key (fill, latency, show, duration, paid, currency, expiry, close)");
                }
            }
        }
    }
    // Reached only once every key has passed. Behaviours and set-ups are replaced under one lock,
    // so no getter runs between the two.
    std::lock_guard lock(mutex_);
    behaviours_ = std::move(behaviours);
    setups_[0] = setups[0];
    setups_[1] = setups[1];
}

void AdSimulation::applyFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload doesn't throw; a lookup that fails returns false and is treated like
    // a missing file.
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AdTableError(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Runs before the parse, so text with a nesting fault never reaches the parser.
    if (auto fault = engine::jsonNestingFault(text)) throw AdTableError(file.string() + ": " + *fault);
    // The false turns parser exceptions off: bad syntax, or an empty file, yields a discarded
    // value, which the next line reports as an AdTableError naming the file.
    json table = json::parse(text, nullptr, false);
    if (table.is_discarded()) throw AdTableError(file.string() + ": not valid JSON");
    applyTable(table, file.string());
}

void AdSimulation::record(Entry entry) {
    std::function<void(const Entry&)> observer;
    {
        std::lock_guard lock(mutex_);
        // Copied rather than moved, because the observer still receives the same entry below.
        entries_.push_back(entry);
        observer = observer_;
    }
    // Called on a copy after the lock is released: mutex_ is not recursive, so an observer that
    // calls size() or since() would otherwise deadlock. When several threads record at once,
    // observer calls can overlap.
    if (observer) observer(entry);
}

std::size_t AdSimulation::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<AdSimulation::Entry> AdSimulation::since(std::size_t position) const {
    std::lock_guard lock(mutex_);
    // A position taken before clearRecord can lie beyond the end, where the iterator arithmetic
    // below would be invalid.
    if (position >= entries_.size()) return {};
    return {entries_.begin() + static_cast<std::ptrdiff_t>(position), entries_.end()};
}

int AdSimulation::count(std::size_t position, AdNetworkId network, AdFormat format, Entry::Kind kind) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // A position at or past the end skips the loop and gives 0.
    for (std::size_t i = position; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.network == network && e.format == format && e.kind == kind) ++n;
    }
    return n;
}

void AdSimulation::clearRecord() {
    std::lock_guard lock(mutex_);
    // Positions start again from 0, so one obtained from size() earlier no longer marks the same
    // place.
    entries_.clear();
}

void AdSimulation::setObserver(std::function<void(const Entry&)> observer) {
    // Passing an empty function switches notification off, since record tests the observer before
    // calling it.
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

}  // namespace services
