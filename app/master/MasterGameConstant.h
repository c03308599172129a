#pragma once
// Game constants: key and value pairs, the value stored as text and converted on demand. A missing key logs
// "GameConstant:指定したkeyが存在しません => key"; GetInt answers -999 for it (and silently for an empty value),
// GetFloat 0.
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/master/MasterBase.h"

class MasterGameConstant : public MasterBase<MasterData::GameConstant, MasterData::GameConstants> {
public:
    std::string_view Name() const override { return "GameConstant"; }

    using MasterBase::Contains;
    bool Contains(std::string_view key) const;
    Sys::NullableString GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    float GetPermil(std::string_view key) const;

protected:
    // A repeated or absent key raises Sys::ArgumentException, leaving the previous key map in force.
    void OnBaseInitialized(const std::vector<MasterData::GameConstant>& list) override;

private:
    const MasterData::GameConstant* Find(std::string_view key) const;
    std::unordered_map<std::string, MasterData::GameConstant> _stringKeyDictionary;
};
