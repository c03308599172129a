/*
 * Turns keys and ids into display text. Key lookups walk the list, id lookups go through the base
 * class, and both end in LanguageColumn, which picks the language and normalises line breaks. The
 * getters for songs, costumes, reasons and the like merely compute a text id and delegate to
 * GetTextById, so their id ranges share one table. A missing remote text is logged and answered
 * with "", whereas a missing local text throws.
 */
#include "app/master/MasterText.h"

#include "app/common/ext/StringExtension.h"
#include "platform/core/Parse.h"

std::function<int()>& MasterTextLanguage() {
    static std::function<int()> provider = [] { return 0; };
    return provider;
}

Sys::NullableString MasterToNormalizationNewLine(const Sys::NullableString& text) {
    if (text.IsNull()) return text;
    return Sys::NullableString(StringExtension::ToNormalizationNewLine(text.View()));
}

namespace {

void LogMissingKey(std::string_view key) {
    Sys::Debug::LogError(std::string(key) + "：指定したkeyがTextマスターデータに存在しません。");
}

}  // namespace

// Gives nullptr both when no list is loaded and when no row matches. The pointer leads into _list,
// so use it at once and do not keep it across a reload.
const MasterData::Text* MasterText::FindByKey(std::string_view key) const {
    if (!_list) return nullptr;
    for (const auto& row : *_list) {
        if (row.TextKey() == key) return &row;
    }
    return nullptr;
}

Sys::NullableString MasterText::GetTextByKey(std::string_view key) const {
    const MasterData::Text* row = FindByKey(key);
    if (row == nullptr) {
        LogMissingKey(key);
        return Sys::NullableString(std::string());
    }
    // A row that exists but has no text in the chosen language gives null without a log line,
    // unlike the "" for a missing key.
    return MasterDetail::LanguageColumn(*row);
}

Sys::NullableString MasterText::GetTextById(std::int32_t id) const {
    // Checked first, so an unknown id gets this message and "" and does not reach GetById.
    if (!Contains(id)) {
        Sys::Debug::LogError(std::to_string(id) + "：指定したidがTextマスターデータに存在しません。");
        return Sys::NullableString(std::string());
    }
    return MasterDetail::LanguageColumn(GetById(id));
}

std::int32_t MasterText::GetIdByKey(std::string_view key) const {
    const MasterData::Text* row = FindByKey(key);
    if (row == nullptr) {
        LogMissingKey(key);
        return 0;
    }
    return row->Id();
}

// An empty prefix matches every row that has a key. A matching row without Japanese text still
// adds a null entry, so the result can hold nulls. The error is logged once, after the whole walk.
std::vector<Sys::NullableString> MasterText::GetTextsByKeyStartsWith(std::string_view keyPrefix) const {
    std::vector<Sys::NullableString> texts;
    if (_list) {
        for (const auto& row : *_list) {
            Sys::NullableString key = row.TextKey();
            // A row without key has nothing to match.
            if (key.HasValue() && key.View().starts_with(keyPrefix)) texts.push_back(MasterToNormalizationNewLine(row.Ja()));
        }
    }
    if (texts.empty()) {
        Sys::Debug::LogError(std::string(keyPrefix) + "：指定した文字列から始まるkeyのTextマスターデータに存在しません。");
    }
    return texts;
}

// Fills {0} with the item's name in the display language and {1} with the count.
std::string MasterText::GetReceivingContentText(std::string_view format, std::int32_t itemId,
                                                std::int32_t itemsCount) const {
    return Sys::Format(format, GetTextById(itemId), itemsCount);
}

Sys::NullableString MasterText::GetSongRights(std::int32_t songId) const {
    // Song 12 reads its rights from text id 6012, while its name is at id 12 itself.
    return GetTextById(Sys::WrapAdd(songId, 6000));
}

Sys::NullableString MasterText::GetCostumeName(std::int32_t costumeId, bool is2ndCostume) const {
    // Costume 5 reads text id 5, or 1005 for the second costume.
    return GetTextById(is2ndCostume ? Sys::WrapAdd(costumeId, 1000) : costumeId);
}

Sys::NullableString MasterText::GetReasonMsg(std::int32_t reasonId) const {
    return GetTextById(Sys::WrapAdd(reasonId, 1900));
}

Sys::NullableString MasterText::GetGrowthDesc(std::int32_t growthType) const {
    return GetTextById(Sys::WrapAdd(growthType, 2000));
}

Sys::NullableString MasterText::GetApiResultMsg(std::int32_t apiResultCode) const {
    // Result code 404 reads text id 1000404.
    return GetTextById(Sys::WrapAdd(apiResultCode, 1000000));
}

// Each cut-in has a block of 100 ids: cut-in 7 with offset 3000001 reads 700 + 3000001 = 3000701,
// and cut-in 8 starts at 3000801. An offset raised by 100 or more would run into another cut-in's
// block.
Sys::NullableString MasterText::CutIn(std::int32_t cutInId, std::int32_t offset) const {
    return GetTextById(Sys::WrapAdd(Sys::WrapMul(cutInId, 100), offset));
}

// A list that was not loaded throws just as an unknown key does. A row whose language column is
// absent returns null instead.
Sys::NullableString MasterLocalText::GetTextByKey(std::string_view key) const {
    if (_list) {
        for (const auto& row : *_list) {
            if (row.TextKey() == key) return MasterDetail::LanguageColumn(row);
        }
    }
    throw Sys::KeyNotFoundException("keyが存在しません。key = " + std::string(key));
}

std::string MasterLocalText::Format(std::string_view formatKey, std::span<const Sys::FormatArg> args) const {
    Sys::NullableString text = GetTextByKey(formatKey);
    return Sys::FormatArgs(text.View(), args);
}
