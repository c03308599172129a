/*
 * Creates the tab's rows from the master lists and routes each update to the widget with the
 * matching id. The clicks of all rows and use buttons are gathered into three subjects that carry
 * the id, so a listener subscribes once however many rows there are. Initialize must run before
 * the Change and Set methods, since they search the containers it fills, and it needs the scene
 * fields set.
 */
#include "app/home/lumora/TabLumoraView.h"

#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"

// Meant to run once: a second call would append the skill rows again.
void TabLumoraView::Initialize() {
    TabView::Initialize();
    _btnSkill = {{21001, _btnSkill1}, {21002, _btnSkill2}, {21003, _btnSkill3}};
    for (auto& [skillId, button] : _btnSkill) {
        if (!button) continue;
        button->SetSkillId(skillId);
        // Each button has its own window, so using 21001 does not hold back 21002.
        button->OnClickAndGetSkillId()
            .ThrottleFirst(UseSkillWindowSec)
            .Subscribe([this](const int& id) { _subUseSkill.OnNext(id); })
            .AddTo(this);
    }
    InitSkillItems();
    if (_btnSkillAds) _btnSkillAds->SetAnotherCondition(false);
    InitFriendItems();
    // The list stays fixed during the tutorial; the flag is read only at this point.
    if (_scrollRect) _scrollRect->SetVertical(!RuntimeData::Instance().IsTutorial());
}

void TabLumoraView::InitSkillItems() {
    const auto& skills = MasterManager::Instance().Skill().SkillList();
    if (!skills || !_prefSkillItem || !_itemParent) return;
    for (const auto& skill : *skills) {
        // The base level has its button and text in the head, so it gets no row.
        if (skill.Id() == BaseItemId) continue;
        Engine::Ref<Engine::GameObject> row = Engine::Instantiate(_prefSkillItem, _itemParent.Get());
        Engine::Ref<SkillItem> item = row->GetComponent<SkillItem>();
        if (!item) continue;
        item->SetInfo(skill.Id());
        _skillItems.push_back(item);
        item->OnLvUpSkill().Subscribe([this](const int& id) { _subSkillLvUp.OnNext(id); }).AddTo(this);
        row->SetActive(true);
    }
}

void TabLumoraView::InitFriendItems() {
    if (!_prefFriendItem || !_itemParent) return;
    for (const auto& friendRow : MasterManager::Instance().Friend().FriendList()) {
        Engine::Ref<Engine::GameObject> row = Engine::Instantiate(_prefFriendItem, _itemParent.Get());
        Engine::Ref<FriendItem> item = row->GetComponent<FriendItem>();
        if (!item) continue;
        item->SetInfo(friendRow.Id());
        // Keyed by id because state updates name the classmate; for a repeated id the later row
        // takes the entry.
        _friendItems[friendRow.Id()] = item;
        item->OnUseFriend().Subscribe([this](const std::int32_t& id) { _subUseFriend.OnNext(id); }).AddTo(this);
        row->SetActive(true);
    }
}

void TabLumoraView::ChangeLvUpBtn(std::int32_t category, const LvUpButtonInfo& info) {
    if (category != LmrConst::CategoryBase) return;
    if (info.BtnId == BaseItemId) {
        if (_btnLvUp) _btnLvUp->SetLvUpButtonInfo(info);
        return;
    }
    for (const auto& item : _skillItems)
        if (item && item->Id() == info.BtnId) {
            item->SetLvUpBtnInfo(info);
            return;
        }
}

void TabLumoraView::ChangeDesc(std::int32_t category, std::int32_t id, const std::string& desc) {
    if (category != LmrConst::CategoryBase) return;
    if (id == BaseItemId) {
        if (_txtDesc) _txtDesc->SetText(desc);
        return;
    }
    for (const auto& item : _skillItems)
        if (item && item->Id() == id) {
            item->SetDesc(desc);
            return;
        }
}

void TabLumoraView::SetSkillButtonState(std::int32_t skillId, SkillConst::SkillState state, std::int32_t num) {
    // find is used because operator[] would add an empty entry for an unknown id.
    const auto it = _btnSkill.find(skillId);
    if (it != _btnSkill.end() && it->second) it->second->SetState(state, num);
}

void TabLumoraView::SetFriendState(std::int32_t friendId, FriendConst::FriendState state, std::int32_t sec,
                                   std::int32_t itemNum, bool isUse) {
    const auto it = _friendItems.find(friendId);
    if (it != _friendItems.end() && it->second) it->second->SetState(state, sec, itemNum, isUse);
}

// Without the button a default stream is returned, so callers can chain on it without a null
// check.
Rx::Observable<Rx::Unit> TabLumoraView::OnClickBaseLvUp() const {
    if (!_btnLvUp) return {};
    return _btnLvUp->OnClickAndLongTapRepeatAsObservable();
}

Rx::Observable<Rx::Unit> TabLumoraView::OnClickSkillAds() const {
    if (!_btnSkillAds) return {};
    return _btnSkillAds->OnClickAsObservable();
}
