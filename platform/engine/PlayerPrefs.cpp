/*
 * Keeps typed preferences in a map in memory and mirrors them to a tab-separated text file. Every
 * read or change goes through Values(), which loads the file on first use. Setters and deletions
 * touch only the map until Save writes it out, and Reload throws the map away, unsaved changes
 * included, so that the next access reads the file again. There is no locking, so calls must not
 * overlap between threads.
 */
#include "platform/engine/PlayerPrefs.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <variant>

#include "platform/core/Debug.h"
#include "platform/engine/Application.h"

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

// An empty optional means not loaded yet; an empty map means loaded with no preferences.
struct Store {
    std::optional<std::map<std::string, Value>> values;
};
Store& S() {
    static Store s;
    return s;
}

std::filesystem::path FilePath() { return std::filesystem::path(Application::PersistentDataPath()) / "prefs.txt"; }

// Tabs separate fields and line feeds separate entries, so neither may appear raw in a key or
// string. The backslash is escaped as well, or Unescape could not tell a literal one from an
// escape.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            // An unknown escape yields the character itself, which also covers the doubled
            // backslash. A single backslash at the end of the text is kept by the branch below.
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::map<std::string, Value>& Values() {
    Store& s = S();
    if (s.values) return *s.values;
    // Set before reading, so a missing file counts as loaded and empty and is not tried again on
    // each call.
    s.values.emplace();
    std::ifstream in(FilePath());
    std::string line;
    while (in && std::getline(in, line)) {
        // Written keys contain no raw tabs, so the first two tabs are the separators. For i, tab,
        // score, tab, 42 they sit at 1 and 7, and the key is the 5 characters from position 2.
        auto t1 = line.find('\t');
        auto t2 = t1 == std::string::npos ? std::string::npos : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;  // a damaged line is dropped
        std::string type = line.substr(0, t1);
        std::string key = Unescape(std::string_view(line).substr(t1 + 1, t2 - t1 - 1));
        std::string raw = Unescape(std::string_view(line).substr(t2 + 1));
        if (type == "i") {
            int v = 0;
            auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            // An unparsable or out-of-range number leaves the key unset. A later line with the
            // same key replaces an earlier one.
            if (ec == std::errc()) (*s.values)[key] = v;
        } else if (type == "f") {
            float v = 0;
            auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            if (ec == std::errc()) (*s.values)[key] = v;
        } else if (type == "s") {
            (*s.values)[key] = raw;
        }
    }
    return *s.values;
}

template <class T>
T Get(const std::string& key, T fallback) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // Types are not converted: a key stored as an int gives GetFloat its fallback, even though
    // HasKey reports true.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) { return Values().count(key) > 0; }
int PlayerPrefs::GetInt(const std::string& key, int d) { return Get<int>(key, d); }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
// Assignment replaces the old type too, so a key that held a string now answers to GetInt.
void PlayerPrefs::SetInt(const std::string& key, int value) { Values()[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Values()[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }
void PlayerPrefs::DeleteKey(const std::string& key) { Values().erase(key); }
void PlayerPrefs::DeleteAll() { Values().clear(); }
void PlayerPrefs::Reload() { S().values.reset(); }

void PlayerPrefs::Save() {
    std::error_code ec;
    std::filesystem::create_directories(FilePath().parent_path(), ec);
    // Written beside the real file, so a write error reported below leaves the old preferences in
    // place.
    const auto temp = FilePath().string() + ".tmp";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temp, std::ios::trunc);
        for (auto& [key, value] : Values()) {
            if (auto* i = std::get_if<int>(&value)) out << "i\t" << Escape(key) << '\t' << *i << '\n';
            if (auto* f = std::get_if<float>(&value)) {
                char buf[32];
                // Gives the shortest text that from_chars reads back as the same float, whatever
                // the locale; 32 characters are enough for that.
                auto [p, e] = std::to_chars(buf, buf + sizeof buf, *f);
                out << "f\t" << Escape(key) << '\t' << std::string(buf, p) << '\n';
            }
            if (auto* s = std::get_if<std::string>(&value)) out << "s\t" << Escape(key) << '\t' << Escape(*s) << '\n';
        }
        if (!out) {
            Sys::Debug::LogError("PlayerPrefs: the preference file could not be written.");
            return;
        }
    }
    std::filesystem::rename(temp, FilePath(), ec);  // replaces the old file in one step
    if (ec) Sys::Debug::LogError("PlayerPrefs: the preference file could not be replaced.");
}

}  // namespace Engine
