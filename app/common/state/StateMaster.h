#pragma once
// The master-data lookups that the client state and the shared game rules read, behind an interface so that the
// app installs the master manager's tables here (StateMaster::Install, in MasterWiring) without this library
// depending on it.
//
// Contract of an installed source: the list getters give the rows in table order; a by-id lookup of an id that
// the table lacks logs the master's own error line and gives none. Without an installed source every lookup
// logs an error and gives the empty answer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StateMasterRows {

struct LvCap {
    std::int32_t Rank = 0;
    std::int32_t LvLimit = 0;
    std::int32_t NextCost = 0;
    std::int32_t LimitOverStart = 0;
    std::int32_t LimitOverCount = 0;
    std::int32_t CostumeVariation = 0;
};

struct LvUp {
    std::int32_t Id = 0;
    std::int32_t GrowthType = 0;
    std::int32_t CalcType = 0;
    std::int32_t Ratio = 0;
};

struct ShopItemSet {
    std::int32_t ItemId = 0;
    std::int32_t CostValue = 0;
};

struct StoryCondition {
    std::int32_t StoryId = 0;
    std::int32_t Conditions = 0;
    std::int32_t Val = 0;
};

struct HomeTalk {
    std::int32_t Condition = 0;
    std::string CueName;
};

}  // namespace StateMasterRows

class IStateMaster {
public:
    virtual ~IStateMaster() = default;
    // Category of the mission row with that id; none when the mission table lacks it.
    virtual std::optional<std::int32_t> MissionCategory(std::int32_t missionId) const = 0;
    // ViewCount of the advertisement row with that id; none when the table lacks it.
    virtual std::optional<std::int32_t> AdvertisementViewCount(std::int32_t advertisementId) const = 0;
    // The integer game constant; -999 when the key is absent or its value empty.
    virtual std::int32_t GameConstantInt(std::string_view key) const = 0;
    virtual std::vector<StateMasterRows::LvCap> LvCapList() const = 0;
    virtual std::vector<StateMasterRows::LvUp> LvUpList() const = 0;
    virtual std::vector<StateMasterRows::ShopItemSet> ShopItemSetList() const = 0;
    virtual std::vector<StateMasterRows::StoryCondition> StoryConditionList() const = 0;
    virtual std::vector<StateMasterRows::HomeTalk> HomeTalkList() const = 0;
};

class StateMaster {
public:
    // Installs the source (null removes it).
    static void Install(std::shared_ptr<const IStateMaster> source);
    // The installed source, or null after logging "master data are not available" with the caller's name.
    static std::shared_ptr<const IStateMaster> Get(std::string_view caller);
};
