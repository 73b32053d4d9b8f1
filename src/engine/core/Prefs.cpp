// The preference store: typed values in memory, a JSON text form, and the crash-safe file backend.
//
// File form: {"format":1,"values":{"key":{"int":3},"k2":{"float":0.5},"k3":{"string":"x"}}}.
// A finite float is written as the shortest decimal that reads back to the same float (checked per
// value; otherwise the float's exact double value is written). JSON has no infinities or NaNs, so
// those are written as the strings "inf", "-inf" and "nan:0x<bits>", which keeps them bit-identical.
// The reader is strict: anything it does not understand makes the whole text unreadable, because
// dropping one part and later saving over the file would lose that part silently.

#include "engine/core/Prefs.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kFormat = 1;

std::atomic<Prefs*> g_current{nullptr};

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Is `text` well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF)?
bool isUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p++;
        if (c < 0x80) continue;
        int more;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) { more = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { more = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { more = 3; cp = c & 0x07; }
        else return false;
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += more;
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

// JSON text must be UTF-8; the writer replaces bad bytes with U+FFFD, so say so when it happens.
void warnIfNotUtf8(const std::string& key, const std::string* value) {
    if (!isUtf8(key))
        log::warning("preference key is not UTF-8 text; it will be saved with U+FFFD in place of the bad bytes");
    else if (value && !isUtf8(*value))
        log::warning("preference \"" + key +
                     "\" holds text that is not UTF-8; it will be saved with U+FFFD in place of the bad bytes");
}

// The float a double rounds to, or nothing when it rounds past the largest float. Doubles just
// above FLT_MAX still round to it (the shortest decimal for FLT_MAX is one of them), so the cut is
// halfway to the next power of two, where rounding to even goes to infinity.
std::optional<float> roundToFloat(double d) {
    const double cut = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (!std::isfinite(d) || std::fabs(d) >= cut) return std::nullopt;
    if (std::fabs(d) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d > 0 ? 1 : -1));
    return static_cast<float>(d);
}

json encodeFloat(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    if (std::isnan(f)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "nan:0x%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(f)));
        return buf;
    }
    // The shortest decimal for the float reads more kindly than its double expansion (0.1, not
    // 0.10000000149011612); use it only when going through double does not change the float.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec == std::errc()) {
        double d = 0;
        auto [pend, pec] = std::from_chars(buf, end, d);
        std::optional<float> back = roundToFloat(d);
        if (pec == std::errc() && pend == end && back &&
            std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(f))
            return d;
    }
    return static_cast<double>(f);
}

std::optional<float> decodeFloat(const json& j) {
    if (j.is_number_float()) return roundToFloat(j.get<double>());
    if (j.is_number_integer()) return static_cast<float>(j.get<std::int64_t>());
    if (j.is_number_unsigned()) return static_cast<float>(j.get<std::uint64_t>());
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    if (s.size() == 14 && s.compare(0, 6, "nan:0x") == 0) {
        std::uint32_t bits = 0;
        auto [end, ec] = std::from_chars(s.data() + 6, s.data() + s.size(), bits, 16);
        if (ec == std::errc() && end == s.data() + s.size()) {
            float f = std::bit_cast<float>(bits);
            if (std::isnan(f)) return f;
        }
    }
    return std::nullopt;
}

// Fills `out` from the text form; returns what is wrong when the text is not a whole store.
std::optional<std::string> parseStore(const std::string& text, std::map<std::string, Prefs::Value>& out) {
    if (auto fault = jsonNestingFault(text)) return *fault;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        return std::string("not JSON: ") + e.what();
    }
    if (!root.is_object()) return "the top level is not an object";
    for (const auto& [name, member] : root.items())
        if (name != "format" && name != "values") return "unknown top-level member \"" + name + "\"";
    auto format = root.find("format");
    if (format == root.end()) return "no \"format\" member";
    if (intOf(*format) != kFormat) return "format is " + format->dump() + ", expected " + std::to_string(kFormat);
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) return "no \"values\" object";

    for (const auto& [key, entry] : values->items()) {
        const std::string where = "value \"" + key + "\"";
        if (!entry.is_object() || entry.size() != 1) return where + " is not an object with one member";
        const auto member = entry.begin();
        const std::string& type = member.key();
        const json& v = member.value();
        if (type == "int") {
            auto i = intOf(v);
            if (!i) return where + " is not an int: " + v.dump();
            out[key] = *i;
        } else if (type == "float") {
            auto f = decodeFloat(v);
            if (!f) return where + " is not a float: " + v.dump();
            out[key] = *f;
        } else if (type == "string") {
            if (!v.is_string()) return where + " is not a string: " + v.dump();
            out[key] = v.get<std::string>();
        } else {
            return where + " has unknown type \"" + type + "\"";
        }
    }
    return std::nullopt;
}

class MemoryBackend final : public PrefsBackend {
public:
    std::optional<std::string> read() override { return text_; }
    bool write(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string moveAside() override {
        if (!text_) return {};
        aside_.push_back(std::move(*text_));
        text_.reset();
        return "memory aside #" + std::to_string(aside_.size());
    }
    std::string location() const override { return "memory preference store"; }

private:
    std::optional<std::string> text_;
    std::vector<std::string> aside_;
};

// Writes in one process share the temp name, so they take turns.
std::mutex g_fileWriteMutex;

class FileBackend final : public PrefsBackend {
public:
    explicit FileBackend(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<std::string> read() override {
        std::FILE* f = std::fopen(file_.c_str(), "rb");
        if (!f) {
            if (errno == ENOENT) return std::nullopt;
            return readFailed(errno);
        }
        std::string text;
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        bool failed = std::ferror(f);
        int err = errno;
        std::fclose(f);
        if (failed) return readFailed(err);
        return text;
    }

    bool write(const std::string& text) override {
        if (refuseWrites_) {
            log::error("not writing preferences over " + file_.string() + ", which could not be read");
            return false;
        }
        std::lock_guard lock(g_fileWriteMutex);
        const std::filesystem::path temp = prefsTempPath(file_);
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return writeFailed("could not create", temp, errno, nullptr, false);
        if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0)
            return writeFailed("could not write", temp, errno, f, true);
        // The data must be on disk before the rename makes it the store, or a crash could leave
        // the store's name on an empty file.
        if (::fsync(fileno(f)) != 0) return writeFailed("could not flush", temp, errno, f, true);
        if (std::fclose(f) != 0) return writeFailed("could not close", temp, errno, nullptr, true);
        if (std::rename(temp.c_str(), file_.c_str()) != 0)
            return writeFailed("could not rename over the store", temp, errno, nullptr, true);
        // The rename is done and either text is whole; syncing the folder only makes it durable,
        // so a failure there is worth a warning but not a false (the old text is already gone).
        if (!syncFolder())
            log::warning("could not flush folder of " + file_.string() + ": " + errnoText(errno));
        return true;
    }

    std::string moveAside() override {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
        const std::string base = file_.string() + ".corrupt-" + stamp;
        for (int n = 0; n < 1000; ++n) {
            const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
            std::error_code ec;
            if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
            // link() refuses an existing name, so an earlier aside file is never replaced even if
            // another process took the name just now; rename() is the fallback where links are not
            // supported.
            if (::link(file_.c_str(), aside.c_str()) == 0) {
                if (::unlink(file_.c_str()) != 0) {
                    int err = errno;
                    ::unlink(aside.c_str());
                    log::error("could not move " + file_.string() + " aside: " + errnoText(err));
                    return {};
                }
            } else if (errno == EEXIST) {
                continue;
            } else if (std::rename(file_.c_str(), aside.c_str()) != 0) {
                log::error("could not move " + file_.string() + " aside to " + aside + ": " + errnoText(errno));
                return {};
            }
            syncFolder();
            return aside;
        }
        log::error("could not move " + file_.string() + " aside: every name for it is taken");
        return {};
    }

    std::string location() const override { return file_.string(); }

    // A temp file whose process id runs may be a write in progress, by this process or another one;
    // it stays. Any other is what a crashed save left: its content never became the store.
    void removeLeftovers() override {
        const std::string prefix = file_.filename().string() + ".tmp";
        std::filesystem::path folder = file_.parent_path();
        if (folder.empty()) folder = ".";
        std::error_code ec;
        std::filesystem::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
            long long pid = 0;
            const char* digits = name.data() + prefix.size();
            auto [rest, pec] = std::from_chars(digits, name.data() + name.size(), pid);
            if (pec != std::errc() || rest != name.data() + name.size() || pid <= 0 ||
                pid > std::numeric_limits<pid_t>::max())
                continue;
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // running, or cannot tell
            std::error_code rec;
            if (std::filesystem::is_regular_file(it->symlink_status(rec)) && std::filesystem::remove(it->path(), rec))
                log::info("removed " + it->path().string() + ", left by an interrupted save");
            else if (rec)
                log::warning("could not remove " + it->path().string() + ", left by an interrupted save: " + rec.message());
        }
    }

private:
    std::optional<std::string> readFailed(int err) {
        // Starting empty and later saving over a file that exists but cannot be read would lose it,
        // so this backend leaves the file alone from now on.
        refuseWrites_ = true;
        log::error("could not read preference file " + file_.string() + ": " + errnoText(err) +
                   "; the store starts empty and will not be saved over it");
        return std::nullopt;
    }

    // The temp file is removed only once this call has made it, never something else under its name.
    bool writeFailed(const char* what, const std::filesystem::path& temp, int err, std::FILE* open, bool created) {
        if (open) std::fclose(open);
        if (created) ::unlink(temp.c_str());
        log::error("preference file " + file_.string() + " not written: " + what + " " + temp.string() + ": " +
                   errnoText(err));
        return false;
    }

    bool syncFolder() const {
        std::filesystem::path folder = file_.parent_path();
        if (folder.empty()) folder = ".";
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = ::fsync(fd) == 0;
        int err = errno;
        ::close(fd);
        errno = err;
        return ok;
    }

    std::filesystem::path file_;
    bool refuseWrites_ = false;
};

}  // namespace

std::unique_ptr<PrefsBackend> memoryPrefsBackend() { return std::make_unique<MemoryBackend>(); }

std::unique_ptr<PrefsBackend> filePrefsBackend(std::filesystem::path file) {
    return std::make_unique<FileBackend>(std::move(file));
}

std::filesystem::path prefsTempPath(const std::filesystem::path& file) {
    return file.string() + ".tmp" + std::to_string(::getpid());
}

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend)
    : backend_(backend ? std::move(backend) : memoryPrefsBackend()) {
    readStored();
    backend_->removeLeftovers();
}

void Prefs::readStored() {
    std::optional<std::string> text = backend_->read();
    if (!text) return;
    std::optional<std::string> problem = parseStore(*text, values_);
    if (!problem) return;
    values_.clear();
    const std::string where = backend_->location();
    const std::string aside = backend_->moveAside();
    if (aside.empty()) {
        protectStoredText_ = true;
        log::error("preferences in " + where + " are unreadable (" + *problem +
                   ") and could not be moved aside; the store starts empty and will not save over them");
    } else {
        log::error("preferences in " + where + " are unreadable (" + *problem + "); moved them to " + aside +
                   " and started with an empty store");
    }
}

Prefs::~Prefs() {
    Prefs* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

std::unique_ptr<Prefs> Prefs::inFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The store still works in memory; its saves will fail and say why.
    if (ec) log::error("could not create preference folder " + folder.string() + ": " + ec.message());
    return std::make_unique<Prefs>(filePrefsBackend(folder / "prefs.json"));
}

int Prefs::readInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Prefs::readFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Prefs::readString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void Prefs::writeInt(const std::string& key, int value) {
    warnIfNotUtf8(key, nullptr);
    values_[key] = value;
}

void Prefs::writeFloat(const std::string& key, float value) {
    warnIfNotUtf8(key, nullptr);
    values_[key] = value;
}

void Prefs::writeString(const std::string& key, const std::string& value) {
    warnIfNotUtf8(key, &value);
    values_[key] = value;
}

bool Prefs::contains(const std::string& key) const { return values_.count(key) != 0; }

std::optional<Prefs::Value> Prefs::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Prefs::erase(const std::string& key) { values_.erase(key); }

void Prefs::eraseAll() { values_.clear(); }

std::vector<std::string> Prefs::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) out.push_back(key);
    return out;
}

std::string Prefs::serialize() const {
    json values = json::object();
    for (const auto& [key, v] : values_) {
        json entry = json::object();
        if (const int* i = std::get_if<int>(&v)) entry["int"] = *i;
        else if (const float* f = std::get_if<float>(&v)) entry["float"] = encodeFloat(*f);
        else entry["string"] = std::get<std::string>(v);
        values[key] = std::move(entry);
    }
    json root = {{"format", kFormat}, {"values", std::move(values)}};
    return root.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

bool Prefs::save() {
    if (protectStoredText_) {
        log::error("preferences not saved: " + backend_->location() +
                   " holds unreadable text that could not be moved aside");
        return false;
    }
    if (!backend_->write(serialize())) {
        log::error("preferences not saved to " + backend_->location() + "; the previous save is kept");
        return false;
    }
    return true;
}

void Prefs::makeCurrent() { g_current.store(this); }

Prefs* Prefs::current() { return g_current.load(); }

Prefs& prefs() {
    Prefs* p = Prefs::current();
    if (!p) throw std::logic_error("no preference store is current");
    return *p;
}

}  // namespace engine
