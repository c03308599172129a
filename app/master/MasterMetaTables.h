#pragma once
// Mission, login bonus, shop, gacha, ad and result-code lookups. Filtered lists are new lists of their own (empty
// when nothing matches, never none, never logged).
#include <optional>
#include <string_view>
#include <vector>

#include "app/master/MasterBase.h"

enum class LoginBonusType {
    LoginBonus = 1,
    ContinuousLoginBonus = 2,
    LoginStampBonus = 3,
    StartDashLoginBonus = 4,
    ComebackBonus = 5,
    Subscription = 6,
};

class MasterMission : public MasterListBase<MasterData::Mission, MasterData::Missions> {
public:
    std::string_view Name() const override { return "Mission"; }
    const std::optional<std::vector<MasterData::Mission>>& MissionList() const { return _list; }
    std::optional<MasterData::Mission> GetItemById(std::int32_t id) const { return FindLogged(id, "Mission"); }
};

class MasterLoginBonus : public MasterEmptyListBase<MasterData::LoginBonus, MasterData::LoginBonuss> {
public:
    std::string_view Name() const override { return "LoginBonus"; }
    const std::vector<MasterData::LoginBonus>& LoginBonusList() const { return _list; }
    void SetLoginBonusList(std::vector<MasterData::LoginBonus> list) { _list = std::move(list); }
    std::vector<MasterData::LoginBonus> GetLoginBonusListByType(LoginBonusType loginBonusType) const;
};

class MasterLoginBonusCondition
    : public MasterEmptyListBase<MasterData::LoginBonusCondition, MasterData::LoginBonusConditions> {
public:
    std::string_view Name() const override { return "LoginBonusCondition"; }
    const std::vector<MasterData::LoginBonusCondition>& LoginBonusConditionList() const { return _list; }
    void SetLoginBonusConditionList(std::vector<MasterData::LoginBonusCondition> list) { _list = std::move(list); }
    std::vector<MasterData::LoginBonusCondition> GetLoginBonusConditionsListByBonusId(std::int32_t bonusId) const;
};

class MasterGachaGroup : public MasterEmptyListBase<MasterData::GachaGroup, MasterData::GachaGroups> {
public:
    std::string_view Name() const override { return "GachaGroup"; }
    const std::vector<MasterData::GachaGroup>& GachaGroupList() const { return _list; }
    void SetGachaGroupList(std::vector<MasterData::GachaGroup> list) { _list = std::move(list); }
    std::vector<MasterData::GachaGroup> GetGachaGroupListByGachaCampaignId(std::int32_t gachaCampaignsId) const;
    // The first row in file order with the campaign, consumed item and quantity; false and the empty row when none.
    bool GetGachaGroupListByGachaCampaignId(std::int32_t gachaCampaignsId, std::int32_t itemId,
                                            std::int32_t dischargeQuantity, MasterData::GachaGroup& value) const;
};

class MasterGachaCampaign : public MasterEmptyListBase<MasterData::GachaCampaign, MasterData::GachaCampaigns> {
public:
    std::string_view Name() const override { return "GachaCampaign"; }
    const std::vector<MasterData::GachaCampaign>& GachaCampaignList() const { return _list; }
    void SetGachaCampaignList(std::vector<MasterData::GachaCampaign> list) { _list = std::move(list); }
    // The list itself, in file order (ascending id): it is not sorted by start time.
    const std::vector<MasterData::GachaCampaign>& GetDataListSortByStartTime() const { return _list; }
};

class MasterShopItemSet : public MasterListBase<MasterData::ShopItemSet, MasterData::ShopItemSets> {
public:
    std::string_view Name() const override { return "ShopItemSet"; }
    const std::optional<std::vector<MasterData::ShopItemSet>>& ShopItemSetList() const { return _list; }
};

class MasterAdvertisement : public MasterListBase<MasterData::Advertisement, MasterData::Advertisements> {
public:
    std::string_view Name() const override { return "Advertisement"; }
    const std::optional<std::vector<MasterData::Advertisement>>& AdvertisementList() const { return _list; }
    // Columns of GetById(id) (a missed id logs and reads the empty row: 0 or null).
    std::int32_t GetCoolTime(std::int32_t id) const { return GetById(id).CoolTime(); }
    Sys::NullableString UnitId(std::int32_t id) const { return GetById(id).AndroidUnitId(); }
    Sys::NullableString GetChooseRewardItemIds(std::int32_t id) const { return GetById(id).ChooseRewardItemIds(); }
    Sys::NullableString GetChooseRewardItemNums(std::int32_t id) const { return GetById(id).ChooseRewardItemNums(); }
    Sys::NullableString GetChooseProbabilities(std::int32_t id) const { return GetById(id).ChooseProbabilities(); }
    using MasterBase::GetId;
    std::optional<std::int32_t> GetId(std::int32_t id) const;
    // -1 for index -1; else element `index` of the comma-separated list, as a decimal integer. An index outside
    // the list or an element that is no integer answers 0 after an error line.
    std::int32_t GetChooseRewardItemId(std::int32_t id, std::int32_t index) const;
    std::int32_t GetChooseRewardItemNum(std::int32_t id, std::int32_t index) const;

private:
    std::int32_t Element(const Sys::NullableString& list, std::int32_t id, std::int32_t index) const;
};

class MasterApiResultCode : public MasterBase<MasterData::ApiResultCode, MasterData::ApiResultCodes> {
public:
    std::string_view Name() const override { return "ApiResultCode"; }
};
