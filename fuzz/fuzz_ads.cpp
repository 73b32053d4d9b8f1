// Fuzzes the ad networks' behaviour table reader: any text is either a table that applies, leaving
// every value in its range and applying again to the same answers, or a table error that changes
// nothing. No other exception, no crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "services/AdSimulation.h"

namespace {

using services::AdBehaviour;
using services::AdFormat;
using services::AdNetworkId;
using services::AdSimulation;
using services::SetupBehaviour;

// Each input is parsed as JSON and applied to the one AdSimulation instance, which lives on from
// input to input. Snapshots of its answers, taken by Answers::now before the table, after it and
// after a second application, are compared field by field through the same overloads. A broken
// rule ends in finding, which aborts so that the fuzzer keeps the input.
constexpr AdNetworkId kNetworks[] = {AdNetworkId::First, AdNetworkId::Second};
constexpr AdFormat kFormats[] = {AdFormat::Banner,   AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial, AdFormat::AppOpen, AdFormat::Native};

// Exact equality with no tolerance, so even a rounding difference between two applications counts
// as a change.
bool same(const AdBehaviour& a, const AdBehaviour& b) {
    return a.fill == b.fill && a.latency == b.latency && a.show == b.show && a.duration == b.duration &&
           a.paidMicros == b.paidMicros && a.currency == b.currency && a.expiry == b.expiry;
}
bool same(const SetupBehaviour& a, const SetupBehaviour& b) {
    return a.succeed == b.succeed && a.latency == b.latency && a.supported == b.supported;
}

// Every answer of both networks, in a fixed order.
struct Answers {
    // The sizes 2 and 6 are the lengths of kNetworks and kFormats and recur in the loops below, so
    // a new network or format means changing them all together.
    AdBehaviour behaviours[2][6];
    SetupBehaviour setups[2];

    static Answers now() {
        Answers a;
        const AdSimulation& s = AdSimulation::instance();
        for (int n = 0; n < 2; ++n) {
            a.setups[n] = s.setup(kNetworks[n]);
            for (int f = 0; f < 6; ++f) a.behaviours[n][f] = s.behaviour(kNetworks[n], kFormats[f]);
        }
        return a;
    }
    bool operator==(const Answers& o) const {
        for (int n = 0; n < 2; ++n) {
            if (!same(setups[n], o.setups[n])) return false;
            for (int f = 0; f < 6; ++f)
                if (!same(behaviours[n][f], o.behaviours[n][f])) return false;
        }
        return true;
    }
};

// Both ends are allowed, and NaN fails both comparisons, so it counts as out of range.
bool inRange(double seconds) { return seconds >= 0.0 && seconds <= 1e6; }

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "ads table: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Nested too deep or not JSON: the file reader reports that before the table.
    if (engine::jsonNestingFault(text)) return 0;
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_discarded()) return 0;

    AdSimulation& simulation = AdSimulation::instance();
    // Must precede the first snapshot: values left by the previous input would otherwise make a
    // finding depend on the order of inputs.
    simulation.resetBehaviours();
    const Answers before = Answers::now();
    try {
        simulation.applyTable(table, "fuzz.json");
    } catch (const services::AdTableError&) {
        if (!(Answers::now() == before)) finding("a table with a fault changed the answers");
        return 0;
    } catch (...) {
        finding("an error other than a table error");
    }
    const Answers applied = Answers::now();
    for (int n = 0; n < 2; ++n) {
        if (!inRange(applied.setups[n].latency)) finding("a set-up latency out of range");
        for (const AdBehaviour& b : applied.behaviours[n])
            if (!inRange(b.latency) || !inRange(b.duration) || !inRange(b.expiry) || b.paidMicros < 0)
                finding("a value out of range");
    }
    try {
        // No reset in between, so a value that adds up shows: a latency going from 1 to 3 would
        // become 5 here.
        simulation.applyTable(table, "fuzz.json");
    } catch (...) {
        finding("a table that applied once failed the second time");
    }
    if (!(Answers::now() == applied)) finding("applying the table again changed the answers");
    return 0;
}
