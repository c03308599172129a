#pragma once
// The heroine tab's view: the base level-up button with its effect text, one row per skill (its level-up button
// and effect text), the three skill use buttons, the skill ad button and one row per classmate. It paints what
// the tapping game publishes and reports the player's actions as streams; it holds no rules. A skill use button
// passes only the first click of each 2 seconds.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/AdsButton.h"
#include "app/home/clicker/FriendConst.h"
#include "app/home/clicker/LvUpButton.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "app/home/clicker/SkillButton.h"
#include "app/home/clicker/SkillConst.h"
#include "app/home/clicker/SkillItem.h"
#include "app/home/lumora/FriendItem.h"
#include "app/home/tabs/TabView.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class TabLumoraView final : public TabView {
public:
    static constexpr std::int32_t BaseItemId = 20001;
    static constexpr double UseSkillWindowSec = 2.0;

    void Initialize() override;
    void InitSkillItems();
    void InitFriendItems();
    // Category 2 only: the base level's button for 20001, else the first skill row of that id (none: ignored).
    void ChangeLvUpBtn(std::int32_t category, const LvUpButtonInfo& info);
    void ChangeDesc(std::int32_t category, std::int32_t id, const std::string& desc);
    void SetSkillButtonState(std::int32_t skillId, SkillConst::SkillState state, std::int32_t num);
    void SetFriendState(std::int32_t friendId, FriendConst::FriendState state, std::int32_t sec, std::int32_t itemNum,
                        bool isUse);

    // The base level-up button's clicks and held repeats.
    Rx::Observable<Rx::Unit> OnClickBaseLvUp() const;
    Rx::Observable<Rx::Unit> OnClickSkillAds() const;
    Rx::Observable<std::int32_t> OnClickUseSkill() const { return _subUseSkill; }
    Rx::Observable<std::int32_t> OnClickSkillLvUp() const { return _subSkillLvUp; }
    Rx::Observable<std::int32_t> OnClickUseFriend() const { return _subUseFriend; }

    const std::vector<Engine::Ref<SkillItem>>& SkillItems() const { return _skillItems; }
    const std::map<std::int32_t, Engine::Ref<FriendItem>>& FriendItems() const { return _friendItems; }
    const std::map<std::int32_t, Engine::Ref<SkillButton>>& SkillButtons() const { return _btnSkill; }

    // Set in the scene.
    Engine::Ref<LvUpButton> _btnLvUp;
    Engine::Ref<Engine::UI::Text> _txtDesc;
    Engine::Ref<SkillButton> _btnSkill1, _btnSkill2, _btnSkill3;
    Engine::Ref<AdsButton> _btnSkillAds;
    Engine::Ref<Engine::GameObject> _itemParent;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    std::shared_ptr<const Engine::Prefab> _prefSkillItem;
    std::shared_ptr<const Engine::Prefab> _prefFriendItem;

private:
    std::map<std::int32_t, Engine::Ref<SkillButton>> _btnSkill;
    std::vector<Engine::Ref<SkillItem>> _skillItems;
    std::map<std::int32_t, Engine::Ref<FriendItem>> _friendItems;
    Rx::Subject<std::int32_t> _subUseSkill, _subSkillLvUp, _subUseFriend;
};
