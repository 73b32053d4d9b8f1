// Links, quality levels and the other application services.

#include "engine/platform/AppServices.h"

#include <algorithm>
#include <cmath>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/World.h"

// Fills the application's settings from the build document, through a reader that the constructor
// registers with the world, and serves links and the quality level from them. Until the reader
// runs, the members' default values stand. The store link is built anew from the current host and
// identifier at each call, and openLink records a link before it decides whether to hand it to the
// desktop.
extern char** environ;

namespace engine {

AppServices::AppServices(World& world) {
    // The reader holds this object's address, so the services must neither move nor go away while
    // the world may still call it.
    world.addBuildDataReader("app settings", [this](const nlohmann::json& build, const std::filesystem::path& dataDir) {
        if (!build.contains("app")) return;
        const std::string file = (dataDir / "build.json").string();
        auto refuse = [&](const std::string& what) { throw SceneFileError(file + ": app" + what); };
        const auto& a = build["app"];
        if (!a.is_object()) refuse(": expected an object, found " + a.dump());
        // Everything is checked before anything is taken: a refused section changes nothing.
        if (a.contains("identifier") && !a["identifier"].is_string())
            refuse(".identifier: expected a string, found " + a["identifier"].dump());
        if (a.contains("screenDpi")) {
            const auto& dpi = a["screenDpi"];
            // The type test comes first: get on a non-number would throw the JSON library's own
            // error instead of the one that names the file and the setting.
            if (!dpi.is_number() || !std::isfinite(dpi.get<double>()) || dpi.get<double>() < 0.0)
                refuse(".screenDpi: expected a density of 0 or more, found " + dpi.dump());
        }
        std::vector<std::string> names;
        if (a.contains("quality")) {
            const auto& q = a["quality"];
            if (!q.is_array() || q.empty()) refuse(".quality: expected a list of quality names, found " + q.dump());
            for (std::size_t i = 0; i < q.size(); ++i) {
                if (!q[i].is_string() || q[i].get_ref<const std::string&>().empty())
                    refuse(".quality[" + std::to_string(i) + "]: expected a name, found " + q[i].dump());
                names.push_back(q[i].get<std::string>());
            }
        }
        if (a.contains("identifier")) identifier = a["identifier"].get<std::string>();
        if (a.contains("screenDpi")) density = a["screenDpi"].get<float>();
        // Empty here means the section had no quality list, as an empty list was refused above;
        // the current names then stay.
        if (!names.empty()) qualityNames = std::move(names);
    });
}

namespace {

bool isWebLink(const std::string& url) {
    // Searching backwards from position 0 can match only at the very start. The match is
    // case-sensitive.
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

std::string AppServices::storeDetailsLink() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id;
    // Read as unsigned, bytes from 0x80 up stay positive, so the shift below gives an index from 0
    // to 15. Encoding goes byte by byte: a space (0x20) becomes %20, and a two-byte UTF-8 letter
    // becomes two such groups.
    for (unsigned char ch : identifier) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '.' || ch == '_' || ch == '-' || ch == '~';
        if (plain) {
            id.push_back(static_cast<char>(ch));
        } else {
            id.push_back('%');
            id.push_back(kHex[ch >> 4]);
            id.push_back(kHex[ch & 0x0F]);
        }
    }
    return "https://" + storeHost + "/store/apps/details?id=" + id;
}

void AppServices::openLink(const std::string& url) {
    openedLinks_.push_back(url);
    if (!isWebLink(url)) {
        log::warning("only http and https links are opened: " + url);
        return;
    }
    if (!windowed_) return;
    // The opener gets the link as one argument: no shell ever sees it.
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // The program is looked up on PATH. The call returns an error number, and 0 tells only that a
    // process was started, not that the link opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        log::warning("no desktop opener for " + url);
}

void AppServices::setQualityLevel(int level) {
    if (qualityNames.empty()) return;
    // The return above keeps the upper bound from being -1, below the lower one, which clamp does
    // not allow. With three names, 7 becomes 2 and -4 becomes 0.
    qualityLevel_ = std::clamp(level, 0, static_cast<int>(qualityNames.size()) - 1);
}

}  // namespace engine
