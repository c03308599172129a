#pragma once
// The preference store: a small key-value file ("prefs.txt" in the persistent-data folder, one
// "type<TAB>key<TAB>value" line per key with tabs, line breaks and backslashes escaped). Values are kept in
// memory and written by Save(); SetInt, SetFloat and SetString do not write by themselves.

#include <string>

namespace Engine {

class PlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets the in-memory values; the next access reads the file again.
    static void Reload();
};

}  // namespace Engine
