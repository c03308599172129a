#pragma once
// Text lookups: the remote Text table and the shipped LocalText table, each with one column per display
// language (1 Japanese "ja", 2 English "en", 3 traditional Chinese "zh_TW"; any other value reads no column and
// answers a null text). Every text read from a column passes through MasterToNormalizationNewLine.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/MasterBase.h"
#include "platform/core/Format.h"
#include "platform/core/NullableString.h"

// The option record's LanguageType (the app installs it in MasterWiring), read afresh on every text lookup.
// Answers 0 (not chosen yet) by default.
std::function<int()>& MasterTextLanguage();

// StringExtension::ToNormalizationNewLine over a column value: each backslash, n becomes a line break; a null
// (absent) value stays null.
Sys::NullableString MasterToNormalizationNewLine(const Sys::NullableString& text);

namespace MasterDetail {
// The column of the display language (3 zh_TW, 2 en, 1 ja, else null), normalised.
template <class Row>
Sys::NullableString LanguageColumn(const Row& row) {
    switch (MasterTextLanguage() ? MasterTextLanguage()() : 0) {
        case 3: return MasterToNormalizationNewLine(row.ZhTW());
        case 2: return MasterToNormalizationNewLine(row.En());
        case 1: return MasterToNormalizationNewLine(row.Ja());
        default: return {};
    }
}
}  // namespace MasterDetail

class MasterText : public MasterListBase<MasterData::Text, MasterData::Texts> {
public:
    std::string_view Name() const override { return "Text"; }
    const std::optional<std::vector<MasterData::Text>>& TextList() const { return _list; }

    // The first row in file order with that key; a missing key logs and answers "".
    Sys::NullableString GetTextByKey(std::string_view key) const;
    Sys::NullableString GetTextById(std::int32_t id) const;
    // 0 (after the missing-key line) when no row has the key.
    std::int32_t GetIdByKey(std::string_view key) const;
    // Always the Japanese texts, whatever the display language.
    std::vector<Sys::NullableString> GetTextsByKeyStartsWith(std::string_view keyPrefix) const;
    std::string GetReceivingContentText(std::string_view format, std::int32_t itemId, std::int32_t itemsCount) const;

    Sys::NullableString GetItemName(std::int32_t itemId) const { return GetTextById(itemId); }
    Sys::NullableString GetSongName(std::int32_t songId) const { return GetTextById(songId); }
    Sys::NullableString GetSongRights(std::int32_t songId) const;
    Sys::NullableString GetCostumeName(std::int32_t costumeId, bool is2ndCostume) const;
    Sys::NullableString GetReasonMsg(std::int32_t reasonId) const;
    Sys::NullableString GetGrowthDesc(std::int32_t growthType) const;
    Sys::NullableString GetApiResultMsg(std::int32_t apiResultCode) const;
    Sys::NullableString GetCutInLabel(std::int32_t cutInId) const { return CutIn(cutInId, 3000001); }
    Sys::NullableString GetCutInTalkL1(std::int32_t cutInId) const { return CutIn(cutInId, 3000002); }
    Sys::NullableString GetCutInTalkR1(std::int32_t cutInId) const { return CutIn(cutInId, 3000003); }
    Sys::NullableString GetCutInTalkL2(std::int32_t cutInId) const { return CutIn(cutInId, 3000004); }
    Sys::NullableString GetCutInTalkR2(std::int32_t cutInId) const { return CutIn(cutInId, 3000005); }

private:
    const MasterData::Text* FindByKey(std::string_view key) const;
    Sys::NullableString CutIn(std::int32_t cutInId, std::int32_t offset) const;
};

class MasterLocalText : public MasterListBase<MasterData::LocalText, MasterData::LocalTexts> {
public:
    std::string_view Name() const override { return "LocalText"; }
    const std::optional<std::vector<MasterData::LocalText>>& TextList() const { return _list; }

    // A key without row raises Sys::KeyNotFoundException "keyが存在しません。key = " + key (nothing is logged).
    Sys::NullableString GetTextByKey(std::string_view key) const;
    // The text of formatKey with {0}, {1} ... filled from args.
    std::string Format(std::string_view formatKey, std::span<const Sys::FormatArg> args) const;
    template <class... Args>
    std::string Format(std::string_view formatKey, const Args&... args) const {
        Sys::NullableString text = GetTextByKey(formatKey);
        return Sys::Format(text.View(), args...);
    }
};
