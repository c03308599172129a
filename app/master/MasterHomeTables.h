/*
 * Each class ties a row type to its table type and takes loading and the id index from MasterBase,
 * adding its log name, access to the stored rows and, in some, a logged lookup by id. Initialize
 * deals with the index first and then passes the rows to OnBaseInitialized, which fills the list.
 * If ids repeat, the list is still replaced while the index stays as it was.
 */
#pragma once
// Dress-up, song, story and home lookups. The logged lookups by id answer no value after the line
// "{id}：指定したidが{table}マスターデータに存在しません。".
#include <optional>
#include <string_view>
#include <vector>

#include "app/master/MasterBase.h"

class MasterCostume : public MasterListBase<MasterData::Costume, MasterData::Costumes> {
public:
    std::string_view Name() const override { return "Costume"; }
    // None before the first successful load, but an engaged, empty list after loading an empty
    // table. The reference is to the member itself, so a later load changes what it shows.
    const std::optional<std::vector<MasterData::Costume>>& CostumeList() const { return _list; }
    // Checks the index before fetching, so a miss gives no value instead of the empty row that
    // GetById would return.
    std::optional<MasterData::Costume> GetItemById(std::int32_t id) const { return FindLogged(id, "Costume"); }
    // The last row (highest id); the empty row for an empty table.
    MasterData::Costume LastCostume() const { return _list && !_list->empty() ? _list->back() : EmptyRow(); }
};

class MasterAccessory : public MasterListBase<MasterData::Accessory, MasterData::Accessories> {
public:
    std::string_view Name() const override { return "Accessory"; }
    const std::optional<std::vector<MasterData::Accessory>>& AccessoryList() const { return _list; }
    // Reads the id index, not the list, so its cost does not grow with a scan of the rows.
    std::optional<MasterData::Accessory> GetAccessoryById(std::int32_t id) const {
        return FindLogged(id, "Accessory");
    }
};

class MasterSpot : public MasterListBase<MasterData::Spot, MasterData::Spots> {
public:
    std::string_view Name() const override { return "Spot"; }
    const std::optional<std::vector<MasterData::Spot>>& SpotList() const { return _list; }
    std::optional<MasterData::Spot> GetItemById(std::int32_t id) const { return FindLogged(id, "Spot"); }
};

class MasterSong : public MasterListBase<MasterData::Song, MasterData::Songs> {
public:
    std::string_view Name() const override { return "Song"; }
    const std::optional<std::vector<MasterData::Song>>& SongList() const { return _list; }
    std::optional<MasterData::Song> GetItemById(std::int32_t id) const { return FindLogged(id, "Song"); }
    // The last row (highest id); the empty row for an empty table.
    MasterData::Song LastSong() const { return _list && !_list->empty() ? _list->back() : EmptyRow(); }
};

class MasterCutIn : public MasterListBase<MasterData::CutIn, MasterData::CutIns> {
public:
    std::string_view Name() const override { return "CutIn"; }
    const std::optional<std::vector<MasterData::CutIn>>& CutInList() const { return _list; }
    std::optional<MasterData::CutIn> GetItemById(std::int32_t id) const { return FindLogged(id, "CutIn"); }
};

// Has no logged lookup of its own; the inherited GetById and TryGetById still work on its rows.
class MasterStoryCondition : public MasterListBase<MasterData::StoryCondition, MasterData::StoryConditions> {
public:
    std::string_view Name() const override { return "StoryCondition"; }
    const std::optional<std::vector<MasterData::StoryCondition>>& StoryConditionList() const { return _list; }
};

// The list here is not optional, so it can be walked before any load; an unloaded table then looks
// the same as an empty one.
class MasterHomeTalk : public MasterEmptyListBase<MasterData::HomeTalk, MasterData::HomeTalks> {
public:
    std::string_view Name() const override { return "HomeTalk"; }
    const std::vector<MasterData::HomeTalk>& HomeTalkList() const { return _list; }
};

class MasterHomeBanner : public MasterListBase<MasterData::HomeBanner, MasterData::HomeBanners> {
public:
    std::string_view Name() const override { return "HomeBanner"; }
    // Display order: sort_id descending, then id descending.
    const std::optional<std::vector<MasterData::HomeBanner>>& HomeBannerList() const { return _list; }

protected:
    // Takes the place of the base version, so it must set _list itself. The id index is not
    // affected by the sorting.
    void OnBaseInitialized(const std::vector<MasterData::HomeBanner>& list) override;
};

class MasterHelp : public MasterListBase<MasterData::Help, MasterData::Helps> {
public:
    std::string_view Name() const override { return "Help"; }
    const std::optional<std::vector<MasterData::Help>>& HelpList() const { return _list; }
};
