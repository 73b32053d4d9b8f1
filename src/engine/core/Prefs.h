#pragma once
// The preference store: int, float and string values under string keys, kept in memory and written
// crash-safely to one file.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Where the store's bytes live. The file backend writes a new file and renames it over the old one.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    // The stored text, or nothing when there is none yet.
    virtual std::optional<std::string> read() = 0;
    // Replaces the stored text as one step: afterwards either the old or the new text is there.
    // Returns false (the old text stays) when it cannot.
    virtual bool write(const std::string& text) = 0;
    // Keeps unreadable text out of the way without deleting it; returns where it went, or an empty
    // string when it could not (the text then stays where it is).
    virtual std::string moveAside() = 0;
    // Names the place for log lines (the file backend: its path).
    virtual std::string location() const { return "preference store"; }
    // Called once the stored text has been read: clears away what interrupted writes left behind
    // (the file backend: temp files of processes that no longer run).
    virtual void removeLeftovers() {}
};

std::unique_ptr<PrefsBackend> memoryPrefsBackend();
std::unique_ptr<PrefsBackend> filePrefsBackend(std::filesystem::path file);

// The file that filePrefsBackend(file) writes before renaming it over `file`: `file` + ".tmp" + the
// process id. Writes within one process are serialised, so the name is unique per writer. A writer
// that dies before its rename leaves this file; the next store opened on `file` removes it once no
// process of that id runs.
std::filesystem::path prefsTempPath(const std::filesystem::path& file);

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    // Reads what the backend holds; unreadable text is moved aside, logged as an error, and the
    // store starts empty. Then the backend removes what interrupted writes left behind.
    explicit Prefs(std::unique_ptr<PrefsBackend> backend = memoryPrefsBackend());
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store kept in `folder` (file "prefs.json"), created when missing.
    static std::unique_ptr<Prefs> inFolder(const std::filesystem::path& folder);

    // A read of an absent key, or of a key that holds another type, gives the default.
    int readInt(const std::string& key, int fallback = 0) const;
    float readFloat(const std::string& key, float fallback = 0.0f) const;
    std::string readString(const std::string& key, const std::string& fallback = {}) const;

    // A write replaces whatever the key held, whatever its type.
    void writeInt(const std::string& key, int value);
    void writeFloat(const std::string& key, float value);
    void writeString(const std::string& key, const std::string& value);

    bool contains(const std::string& key) const;
    std::optional<Value> value(const std::string& key) const;
    void erase(const std::string& key);
    void eraseAll();
    std::vector<std::string> keys() const;  // sorted
    std::size_t size() const { return values_.size(); }

    // Writes the store through its backend; false (with an error line) when that fails.
    bool save();

    // The store that static game code reaches through prefs(); the engine instance makes its own current.
    void makeCurrent();
    static Prefs* current();

    // The text form that save() writes and the constructor reads.
    std::string serialize() const;

private:
    void readStored();

    std::unique_ptr<PrefsBackend> backend_;
    std::map<std::string, Value> values_;
    // Set when unreadable text could not be moved aside: save() then refuses to write over it.
    bool protectStoredText_ = false;
};

// The current store; throws std::logic_error when no store was made current.
Prefs& prefs();

}  // namespace engine
