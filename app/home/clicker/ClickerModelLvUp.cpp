// The tapping model's levels, level-up costs and button states.

#include "app/home/clicker/ClickerModel.h"

#include <string>

#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/LvUpConst.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"

// The payment's stock change already repaints the buttons whose CanLvUp flipped, still at the old level; the
// forced repaint after the raise then shows the new level and cost.
bool ClickerModel::LvUpByKey(std::int32_t key) {
    // While this flag is set, every level-up is refused before anything is read or paid.
    if (_isExecLvUpTask) return false;
    const std::shared_ptr<LvUpButtonInfo> button = FindLvUpBtn(key);
    // The master row is required here because CheckLvBtnState returns without touching the button
    // when there is none, and NextCost could then not be relied on for the payment.
    if (!button || !MasterManager::Instance().LvUp().GetItemById(key)) return false;
    // The category is the id without its last four digits: 30012 / 10000 gives 3.
    const std::int32_t category = key / 10000;
    const std::int32_t now = GetCategoryLv(category, key);
    const std::int32_t max = GetCategoryMaxLv(category, key);
    const double have = CostStock(button->CostType);
    // Level 0 also stands for an id without a stored level, so such an item cannot be raised from
    // here.
    if (now <= 0 || now >= max) return false;
    // A level the server raised since the last repaint would be paid at the old level's cost (-1 from level 0
    // would even credit a heart): the button is brought up to date first.
    CheckLvBtnState(key, have, false);
    if (button->NextCost > have) return false;
    PayCost(button->CostType, button->NextCost);
    AddCategoryLv(category, key, 1);
    CheckLvBtnState(key, CostStock(button->CostType), true);
    CalcGrowthAll();
    return true;
}

bool ClickerModel::LvUpBase() { return LvUpByKey(LvUpConst::BaseLvId); }
bool ClickerModel::LvUpSkill(std::int32_t skillId) { return LvUpByKey(skillId); }
bool ClickerModel::LvUpCostume(std::int32_t costumeId) { return LvUpByKey(costumeId); }
bool ClickerModel::LvUpAccessory(std::int32_t accessoryId) { return LvUpByKey(accessoryId); }
bool ClickerModel::LvUpSpot(std::int32_t spotId) { return LvUpByKey(spotId); }

// The base category holds two kinds of level: the base id reads _baseLv and any other id in it
// counts as a skill. An unknown category gives 0, which LvUpByKey refuses.
std::int32_t ClickerModel::GetCategoryLv(std::int32_t category, std::int32_t id) const {
    switch (category) {
        case LmrConst::CategoryBase: return id == LvUpConst::BaseLvId ? _baseLv.Value() : GetSkillLv(id);
        case LmrConst::CategoryCostume:
        case LmrConst::CategoryAccessory:
        case LmrConst::CategorySpot: return GetItemLv(id);
        default: return 0;
    }
}

std::int32_t ClickerModel::GetCategoryMaxLv(std::int32_t category, std::int32_t id) const {
    // Tested before the category, since the skills of the base category have a different limit.
    if (id == LvUpConst::BaseLvId) return LmrConst::MaxBaseLv;
    if (category == LmrConst::CategoryBase) return LmrConst::MaxItemLv;
    return LmrUtils::LvLimit(id);
}

bool ClickerModel::HasItem(std::int32_t category, std::int32_t id) const {
    const RuntimeData& store = RuntimeData::Instance();
    switch (category) {
        case LmrConst::CategoryBase: return true;
        case LmrConst::CategoryCostume: return store.HasCostume(id);
        case LmrConst::CategoryAccessory: return store.HasAccessory(id);
        case LmrConst::CategorySpot: return store.HasSpot(id);
        default: return false;
    }
}

std::int32_t ClickerModel::GetItemLv(std::int32_t itemId) const {
    // For the base id this is the level held in UserHome, whereas GetCategoryLv returns _baseLv,
    // the value AddCategoryLv raises.
    if (itemId == LvUpConst::BaseLvId) return RuntimeData::Instance().UserHome.Level;
    const auto found = _itemLv.find(itemId);
    return found == _itemLv.end() ? 0 : found->second;
}

std::int32_t ClickerModel::GetSkillLv(std::int32_t skillId) const {
    const auto found = _skillLv.find(skillId);
    return found == _skillLv.end() ? 0 : found->second;
}

void ClickerModel::SetItemLv(std::int32_t id, std::int32_t num) { _itemLv[id] = num; }

void ClickerModel::SetSkillLv(std::int32_t skillId, std::int32_t num) { _skillLv[skillId] = num; }

// Raises the local level first, then hands the same difference, not the resulting level, to
// RequestLvUpItem. A category outside the range from base to spot changes nothing and requests
// nothing.
void ClickerModel::AddCategoryLv(std::int32_t category, std::int32_t id, std::int32_t diff) {
    if (category < LmrConst::CategoryBase || category > LmrConst::CategorySpot) return;
    if (id == LvUpConst::BaseLvId) {
        _baseLv.SetValue(Sys::WrapAdd(_baseLv.Value(), diff));
    } else if (category == LmrConst::CategoryBase) {
        SetSkillLv(id, Sys::WrapAdd(GetSkillLv(id), diff));
    } else {
        SetItemLv(id, Sys::WrapAdd(GetItemLv(id), diff));
    }
    RequestLvUpItem(id, diff);
}

double ClickerModel::CostStock(std::int32_t costType) const {
    // Another cost type counts as a stock of 0, so a positive cost in it can never be met.
    return costType == LvUpConst::CostTypeHeartStock ? _stock.Value() : 0;
}

void ClickerModel::PayCost(std::int32_t costType, double payNum) {
    if (costType == LvUpConst::CostTypeHeartStock) AddStock(-payNum);
}

// Recomputes one button from the current level, limit, ownership and the given stock, and
// publishes it only when forced or when a compared value changed. With a cost of 100, a stock
// going from 120 to 130 publishes nothing, while one going from 90 to 100 does if the other
// conditions hold.
void ClickerModel::CheckLvBtnState(std::int32_t key, double cost, bool isForce) {
    const auto row = MasterManager::Instance().LvUp().GetItemById(key);
    const std::shared_ptr<LvUpButtonInfo> button = FindLvUpBtn(key);
    if (!row || !button) return;
    const std::int32_t category = key / 10000;
    const std::int32_t now = GetCategoryLv(category, key);
    const std::int32_t max = GetCategoryMaxLv(category, key);
    const bool owned = HasItem(category, key);
    const double next = LvUpConst::NextCost(now, max, row->CostTable());
    const bool can = now >= 1 && cost >= next && now < max && owned;
    // NextCost needs no comparison: it follows from the level, the limit and the row's cost table,
    // and the first two are compared here.
    if (!isForce && now == button->NowLv && max == button->MaxLv && can == button->CanLvUp) return;
    button->NowLv = now;
    button->MaxLv = max;
    button->CanLvUp = can;
    button->NextCost = next;
    _subLvUpBtn.OnNext(button);
}

void ClickerModel::CheckLvBtnStateAll(std::int32_t costType, double cost, bool isForce) {
    // Walks the order list so that buttons are published in master row order. BindLvUpEvents lists
    // an id only together with its map entry, so the lookup finds it.
    for (const std::int32_t id : _lvUpBtnOrder) {
        if (_lvUpBtns.at(id)->CostType == costType) CheckLvBtnState(id, cost, isForce);
    }
}

void ClickerModel::ResetLvUpBtnAll() {
    CalcGrowthAll();
    // Forced, so every heart-stock button is published even if its state did not change.
    CheckLvBtnStateAll(LvUpConst::CostTypeHeartStock, _stock.Value(), true);
}

void ClickerModel::BindLvUpEvents() {
    for (const MasterData::LvUp& row : LvUpRows()) {
        auto button = std::make_shared<LvUpButtonInfo>();
        button->BtnId = row.Id();
        button->Category = row.Id() / 10000;
        button->CostType = row.CostType();
        // For a duplicate id the first row wins, and the id is listed once, so a pass does not
        // publish its button twice.
        if (_lvUpBtns.try_emplace(row.Id(), std::move(button)).second) _lvUpBtnOrder.push_back(row.Id());
    }
    ResetLvUpBtnAll();
    // Runs on stock changes, hence unforced: only buttons whose state differs are published.
    _stock.Subscribe([this](double stock) { CheckLvBtnStateAll(LvUpConst::CostTypeHeartStock, stock, false); })
        .AddTo(this);
}

// Overwrites local levels with those in UserLevelItems; an item missing from that list keeps its
// earlier level, as the map is not cleared. Buttons are not repainted here, which is why LvUpByKey
// refreshes its button before paying.
void ClickerModel::UpdateItemLv() {
    for (const auto& item : RuntimeData::Instance().UserLevelItems.Data()) {
        SetItemLv(item->ItemId, item->Level);
        UpdateItemDesc(item->ItemId, item->Level);
    }
    RecalcEventBuffRate();
}

void ClickerModel::UpdateItemDesc(std::int32_t itemId, std::int32_t lv) {
    _subDesc.OnNext(ItemDesc{itemId / 10000, itemId, LvUpConst::GetItemGrowthDesc(itemId, lv)});
}

std::vector<MasterData::LvUp> ClickerModel::LvUpRows() {
    const auto& rows = MasterManager::Instance().LvUp().LvUpList();
    // Returns a copy; a null list becomes an empty one, and BindLvUpEvents then creates no
    // buttons.
    return rows ? *rows : std::vector<MasterData::LvUp>{};
}

// Keys come from the rows of other master tables, which may name an item without a level-up row.
std::shared_ptr<LvUpButtonInfo> ClickerModel::FindLvUpBtn(std::int32_t key) const {
    const auto found = _lvUpBtns.find(key);
    if (found != _lvUpBtns.end()) return found->second;
    Sys::Debug::LogError("No level-up button for item " + std::to_string(key));
    // LvUpByKey answers null with false, and CheckLvBtnState returns without publishing.
    return nullptr;
}
