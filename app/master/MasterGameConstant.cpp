/*
 * Indexes the constants by their text key at load time and converts the stored text each time a
 * typed getter is called. The getters ask Contains first, which logs a missing key, so the Find
 * that follows can be dereferenced without a null check. Text that fails to convert gets a log
 * line of its own.
 */
#include "app/master/MasterGameConstant.h"

#include "app/master/MasterText.h"
#include "platform/core/Parse.h"

// Builds the map aside and moves it in last, so a throw midway keeps the old keys. The id index of
// MasterBase is handled before this call and is not rolled back.
void MasterGameConstant::OnBaseInitialized(const std::vector<MasterData::GameConstant>& list) {
    std::unordered_map<std::string, MasterData::GameConstant> map;
    map.reserve(list.size());
    for (const auto& row : list) {
        Sys::NullableString key = row.TextKey();
        if (key.IsNull()) throw Sys::ArgumentNullException("GameConstant: a row without text_key (id " +
                                                           std::to_string(row.Id()) + ")");
        if (!map.emplace(key.Value(), row).second) {
            throw Sys::ArgumentException("GameConstant: An item with the same key has already been added. Key: " +
                                         key.Value());
        }
    }
    _stringKeyDictionary = std::move(map);
}

// The pointer refers into the map, so it must not be kept across an initialisation.
const MasterData::GameConstant* MasterGameConstant::Find(std::string_view key) const {
    auto found = _stringKeyDictionary.find(std::string(key));
    return found == _stringKeyDictionary.end() ? nullptr : &found->second;
}

bool MasterGameConstant::Contains(std::string_view key) const {
    if (Find(key)) return true;
    Sys::Debug::LogError(std::string(Name()) + ":指定したkeyが存在しません => " + std::string(key));
    return false;
}

Sys::NullableString MasterGameConstant::GetString(std::string_view key) const {
    if (!Contains(key)) return Sys::NullableString(std::string());
    return MasterToNormalizationNewLine(Find(key)->Value());
}

int MasterGameConstant::GetInt(std::string_view key) const {
    if (!Contains(key)) return -999;
    Sys::NullableString value = Find(key)->Value();
    if (value.IsNullOrEmpty()) return -999;
    // Text that is present but not an int gives 0 with a log line, not -999.
    std::int32_t result = 0;
    if (Sys::TryParseInt32(value.View(), result)) return result;
    Sys::Debug::LogError(std::string(Name()) + ":指定したkeyのデータはint型ではありません => " + std::string(key));
    return 0;
}

float MasterGameConstant::GetFloat(std::string_view key) const {
    if (!Contains(key)) return 0;
    Sys::NullableString value = Find(key)->Value();
    float result = 0;
    if (value.HasValue() && Sys::TryParseSingle(value.View(), result)) return result;
    Sys::Debug::LogError(std::string(Name()) + ":指定したkeyのデータはfloat型ではありません => " + std::string(key));
    return 0;
}

// A stored "1500" gives about 1.5; a missing key gives 0 through GetFloat.
float MasterGameConstant::GetPermil(std::string_view key) const { return GetFloat(key) * 0.001f; }
