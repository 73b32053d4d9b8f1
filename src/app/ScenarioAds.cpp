// The scenario words of the simulated ad networks: how they answer (`ads`), a scene load as the
// game's own hand-off makes it (`load`), and what was asked of them (`expect ads`).

#include <string>

#include "app/Scenario.h"
#include "engine/core/World.h"
#include "services/AdSimulation.h"

namespace app {

namespace {

using services::AdSimulation;

// Only a bare word counts: a quoted token is refused even when its text is a valid network name.
// The throw means callers never see an empty result.
services::AdNetworkId networkArg(const Token& t) {
    auto n = t.quoted ? std::nullopt : services::networkFromName(t.text);
    if (!n) throw std::runtime_error("the network is first or second, found \"" + t.text + "\"");
    return *n;
}

services::AdFormat formatArg(const Token& t) {
    auto f = t.quoted ? std::nullopt : services::formatFromName(t.text);
    if (!f)
        throw std::runtime_error("the format is banner, interstitial, rewarded, rewarded-interstitial, app-open or native, found \"" +
                                 t.text + "\"");
    return *f;
}

// Parses the whole text as seconds from 0 to 1e6, or throws with the option's name in the message.
// "2.5" uses all 3 characters and gives 2.5; "2s" uses 1 of 2 and is refused.
double secondsOf(const std::string& word, const std::string& text) {
    std::size_t used = 0;
    double v = -1;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Written as !(v >= 0.0) so that NaN is refused too. Empty text passes the length test, since
    // stod throws and used stays 0, and is caught here because v is still -1.
    if (used != text.size() || !(v >= 0.0) || v > 1e6) throw std::runtime_error(word + " takes seconds from 0, found \"" + text + "\"");
    return v;
}

}  // namespace

// The table in data/ads.json, when there is one, before any `ads` word changes it.
void Scenario::applyAdsTable() {
    // The simulation is one shared instance, so answers set earlier in the process are cleared
    // before the file is applied.
    AdSimulation::instance().resetBehaviours();
    try {
        AdSimulation::instance().applyFile(options_.dataDir / "ads.json");
    } catch (const std::exception& e) {
        // An error in the table is printed and the scenario goes on.
        print(std::string("[error] ") + e.what());
    }
}

void Scenario::letPersonCloseAds() {
    using services::AdFormat;
    for (auto network : {services::AdNetworkId::First, services::AdNetworkId::Second})
        for (auto format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
            // Read, change one field, write back: the fill, latency, show and duration already set
            // for this pair survive. Banner and native are left out of the loop.
            services::AdBehaviour b = AdSimulation::instance().behaviour(network, format);
            b.personCloses = true;
            AdSimulation::instance().setBehaviour(network, format, b);
        }
}

void Scenario::cmdAds(const Words& w) {
    const services::AdNetworkId network = networkArg(w[1]);
    const services::AdFormat format = formatArg(w[2]);
    // Starts from the current behaviour, so options the line doesn't name keep their earlier
    // values.
    services::AdBehaviour b = AdSimulation::instance().behaviour(network, format);
    if (w[3].text == "fill" || w[3].text == "nofill")
        b.fill = w[3].text == "fill";
    else
        fail("expected fill or nofill, found \"" + w[3].text + "\"");
    for (std::size_t i = 4; i < w.size(); ++i) {
        const std::string& option = w[i].text;
        // Splits at the first '='. An option without one becomes a key with an empty value, so a
        // bare "latency" is refused by secondsOf.
        const std::size_t eq = option.find('=');
        const std::string key = eq == std::string::npos ? option : option.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : option.substr(eq + 1);
        if (key == "latency") {
            b.latency = secondsOf(key, value);
        } else if (key == "duration") {
            b.duration = secondsOf(key, value);
        } else if (key == "show") {
            auto outcome = services::outcomeFromName(value);
            if (!outcome) fail("show is complete, skip or fail, found \"" + value + "\"");
            b.show = *outcome;
        } else if (key == "close" && (value == "viewer" || value == "person")) {
            b.personCloses = value == "person";
        } else if (key == "close") {
            // Reached only for a close value that the branch above did not accept.
            fail("close is viewer or person, found \"" + value + "\"");
        } else {
            fail("unknown option \"" + option + "\" (latency=S, show=complete|skip|fail, duration=S, close=viewer|person)");
        }
    }
    // Stored only after every option has parsed; a bad one throws earlier and leaves the
    // simulation unchanged.
    AdSimulation::instance().setBehaviour(network, format, b);
}

void Scenario::cmdLoad(const Words& w) {
    engine::World& world = needWorld();
    if (world.buildIndexOf(w[1].text) < 0) fail("no scene \"" + w[1].text + "\" in the build list");
    world.makeCurrent();
    world.loadScene(w[1].text);
    // Runs one frame after the load request; AppQuit leaves from here if the game quits in it.
    step();
}

Scenario::Check Scenario::evaluateAds(const Words& w) const {
    const services::AdNetworkId network = networkArg(w[1]);
    const services::AdFormat format = formatArg(w[2]);
    const std::string& what = w[3].text;
    const bool requests = what.rfind("requests=", 0) == 0;
    const bool shows = what.rfind("shows=", 0) == 0;
    if (!requests && !shows) fail("wrong arguments, expected: expect ads first|second FORMAT requests=N|shows=N");
    // 9 and 6 are the lengths of "requests=" and "shows=", so "requests=12" leaves "12".
    const std::string number = what.substr(requests ? 9 : 6);
    // Digits only, so no sign or space; at most 9 of them, since 999999999 still fits an int and
    // stoi cannot overflow.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        fail("N must be a whole number, found \"" + number + "\"");
    const int wanted = std::stoi(number);
    const auto kind = requests ? AdSimulation::Entry::Kind::Request : AdSimulation::Entry::Kind::Show;
    const int found = AdSimulation::instance().count(adsMark_, network, format, kind);
    // The count must match exactly: with 3 requests since the mark, requests=2 does not hold.
    return {found == wanted, std::to_string(found) + (requests ? " requests" : " shows") + " since the mark"};
}

}  // namespace app
