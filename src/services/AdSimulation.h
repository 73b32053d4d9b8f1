#pragma once
// What the simulated ad networks answer (a behaviour table per network and format) and what was asked
// of them (a record of every request and show). Process-wide and thread-safe, like the analytics service:
// the first network's worker records its answers from its own thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

enum class AdNetworkId { First, Second };
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };
// How a full-screen show ends: the viewer watches to the end, leaves early, or the show fails to open.
enum class ShowOutcome { Complete, Skip, Fail };

// "first" / "second"; "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open", "native";
// "complete", "skip", "fail".
const char* networkName(AdNetworkId network);
const char* formatName(AdFormat format);
const char* outcomeName(ShowOutcome outcome);
std::optional<AdNetworkId> networkFromName(std::string_view name);
std::optional<AdFormat> formatFromName(std::string_view name);
std::optional<ShowOutcome> outcomeFromName(std::string_view name);

// How one network answers for one format.
struct AdBehaviour {
    bool fill = true;             // a load delivers an ad (else a no-fill error)
    double latency = 0.5;         // seconds of unscaled time from the request to the answer
    ShowOutcome show = ShowOutcome::Complete;
    double duration = 2.0;        // seconds a full-screen show stays open
    std::int64_t paidMicros = 1000;  // paid value of one impression, millionths of the currency unit
    std::string currency = "USD";
    double expiry = 3600.0;       // a loaded ad can no longer show once it is this many seconds old
    // Who closes a full-screen show that opens. The simulated viewer (false, the default): after
    // `duration`, ending as `show` says. A person (true): the overlay stays until its close button is
    // clicked; a click once `duration` has passed ends it watched to the end, an earlier one skipped.
    // Either way a click on the close button before `duration` ends it early, as skipped.
    bool personCloses = false;
};

// How a network's set-up answers.
struct SetupBehaviour {
    bool succeed = true;   // false: the set-up reports a failure
    double latency = 0.5;  // seconds from the set-up call to its answer
    bool supported = true; // the device supports the network (second network)
};

// A bad behaviour table: names the place (file and key) and what is wrong.
class AdTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdSimulation {
public:
    struct Entry {
        enum class Kind { Request, Show };
        AdNetworkId network = AdNetworkId::First;
        AdFormat format = AdFormat::Banner;
        Kind kind = Kind::Request;
        std::string unitId;
        std::map<std::string, std::string> extras;  // requests of the first network
        std::string childDirected;                  // the request configuration's tag in force
        double time = 0.0;                          // unscaled seconds since the app started
        std::string outcome;                        // shows: how the table says it ends
    };

    static AdSimulation& instance();

    AdBehaviour behaviour(AdNetworkId network, AdFormat format) const;
    void setBehaviour(AdNetworkId network, AdFormat format, const AdBehaviour& behaviour);
    SetupBehaviour setup(AdNetworkId network) const;
    void setSetup(AdNetworkId network, const SetupBehaviour& setup);
    // Every network and format back to the defaults.
    void resetBehaviours();

    // Applies a table over the current answers:
    //   {"first": {"banner": {"fill": true, "latency": 0.5, "show": "complete", "duration": 2,
    //              "paid": 1000, "currency": "USD", "expiry": 3600, "close": "viewer"|"person"},
    //              "setup": {"succeed": true,
    //              "latency": 0.5, "supported": true}}, "second": {...}}
    // Every key is optional; an unknown key or a wrong type throws AdTableError naming `where` and the
    // key, and changes nothing.
    void applyTable(const nlohmann::json& table, const std::string& where);
    // The same from a file; a missing file is no error (the defaults stay).
    void applyFile(const std::filesystem::path& file);

    void record(Entry entry);
    // A position in the record that counts start from.
    std::size_t size() const;
    std::vector<Entry> since(std::size_t position) const;
    int count(std::size_t position, AdNetworkId network, AdFormat format, Entry::Kind kind) const;
    void clearRecord();
    // Hears every new entry, on the thread that records it (the runner's timeline).
    void setObserver(std::function<void(const Entry&)> observer);

private:
    static std::size_t key(AdNetworkId network, AdFormat format);
    mutable std::mutex mutex_;
    std::vector<AdBehaviour> behaviours_ = std::vector<AdBehaviour>(12);
    SetupBehaviour setups_[2];
    std::vector<Entry> entries_;
    std::function<void(const Entry&)> observer_;
};

}  // namespace services
