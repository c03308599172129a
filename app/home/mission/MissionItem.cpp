/*
 * Builds a mission row's widgets and paints them from a MissionItemParam. Build creates the widget
 * tree and stores its parts in the component's fields; Refresh rewrites the painted parts from a
 * record, so a row can be reused for another mission. The icon arrives later through LoadIcon, and
 * _iconRequest decides whether a finished load still belongs to the row. Clicks are only reported,
 * as the mission id; the balloon opens when the owner calls SwitchBalloon.
 */
#include "app/home/mission/MissionItem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrConst.h"
#include "app/home/mission/MissionConst.h"
#include "app/home/mission/MissionLook.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

constexpr float IconSize = 130;
constexpr float BarWidth = 480, BarHeight = 26;
constexpr int NameFontSize = 36, SmallFontSize = 28, ButtonFontSize = 34;
constexpr std::string_view RewardPrefix = "報酬:";
constexpr Color TextColor = LmrConst::ColorFontNormal;

}  // namespace

void MissionItem::Build(Engine::GameObject& root) {
    // The root may already have a RectTransform, so one is added only when it is missing.
    auto rect = root.GetComponent<Engine::RectTransform>();
    if (!rect) rect = root.AddComponent<Engine::RectTransform>();
    // A row of the list: pinned to the content's top edge, where the list places it by its slot.
    UI::Place::Anchored({0.5f, 1}, RowWidth, RowHeight).Pivot({0.5f, 1}).ApplyTo(*rect);
    auto item = root.AddComponent<MissionItem>();
    item->_imgPanel = UI::MakeImage(root, "Panel", UI::Place::Fill(6), MissionLook::Cream);

    item->_imgIcon = UI::MakeImage(root, "BtnIcon", UI::Place::Anchored({0, 0.5f}, IconSize, IconSize, 24, 0).Pivot({0, 0.5f}),
                                   Color::White());
    item->_btnIcon = item->_imgIcon->GetGameObject().AddComponent<CommonButton>();
    item->_txtRewardNum = UI::MakeText(item->_imgIcon, "RewardNum", UI::Place::Anchored({1, 0}, 140, 40, 0, 0).Pivot({1, 0}),
                                       "", SmallFontSize, TextColor, UI::TextAnchor::LowerRight);
    item->_txtRewardNum->SetRaycastTarget(false);

    item->_txtName = UI::MakeText(root, "Name", UI::Place::Anchored({0, 1}, 560, 70, 180, -18).Pivot({0, 1}), "",
                                  NameFontSize, TextColor, UI::TextAnchor::MiddleLeft);
    auto barBack = UI::MakeImage(root, "ProgressBack", UI::Place::Anchored({0, 0}, BarWidth, BarHeight, 180, 34).Pivot({0, 0}),
                                 MissionLook::Grey);
    barBack->SetRaycastTarget(false);
    // The pivot on the left edge makes the bar grow from the left when Refresh scales it: at 0.5
    // the 480 wide bar covers its left 240.
    item->_imgProgressBar = UI::MakeImage(barBack, "ProgressBar", UI::Place::Stretch(0, 0, 0, 0).Pivot({0, 0.5f}),
                                          MissionLook::Pink);
    item->_imgProgressBar->SetRaycastTarget(false);
    item->_txtProgress = UI::MakeText(root, "Progress", UI::Place::Anchored({0, 0}, BarWidth, 40, 180, 64).Pivot({0, 0}),
                                      "", SmallFontSize, TextColor, UI::TextAnchor::MiddleRight);

    item->_sprEnable = MissionLook::SolidSprite("mission_btn_on", LmrConst::ColorEnableBtn);
    item->_sprDisable = MissionLook::SolidSprite("mission_btn_off", LmrConst::ColorDisableBtn);
    // The white tint leaves the sprite's own colour unchanged. The button wears the disabled look
    // until a Refresh finds the mission complete.
    item->_imgBtnGet = UI::MakeImage(root, "BtnGet", UI::Place::Anchored({1, 0.5f}, 240, 100, -24, 0).Pivot({1, 0.5f}),
                                     Color::White(), item->_sprDisable);
    item->_btnGet = item->_imgBtnGet->GetGameObject().AddComponent<CommonButton>();
    item->_txtBtnGet = UI::MakeText(item->_imgBtnGet, "Label", UI::Place::Fill(), "", ButtonFontSize,
                                    MissionConst::ColorDisableLbl);
    item->_txtBtnGet->SetRaycastTarget(false);

    // The balloon's bottom edge stands 40 above the row's top, over whatever is there, so it
    // ignores raycasts.
    auto balloon = UI::MakeImage(root, "Balloon", UI::Place::Anchored({0, 1}, 420, 70, 24, 40).Pivot({0, 0}),
                                 Color(0.2f, 0.2f, 0.2f, 0.9f));
    balloon->SetRaycastTarget(false);
    item->_txtBalloon = UI::MakeText(balloon, "Text", UI::Place::Fill(6), "", SmallFontSize, Color::White());
    item->_txtBalloon->SetRaycastTarget(false);
    item->_objBalloon = balloon->GameObjectRef();
    balloon->GetGameObject().SetActive(false);
}

// The goal is checked before the division. 3 of 4 gives 0.75, 7 of 5 is held to 1 and a negative
// progress to 0.
float MissionItem::ProgressScale(std::int32_t current, std::int32_t goal) {
    if (goal <= 0) return 1.0f;
    return static_cast<float>(std::clamp(static_cast<double>(current) / static_cast<double>(goal), 0.0, 1.0));
}

void MissionItem::Refresh(std::shared_ptr<MissionItemParam> param) {
    ViewBase<MissionItemParam>::Refresh(param);
    if (!param) return;
    _missionId = param->MissionId;
    _missionState = param->MissionState;
    _category = param->Category;
    // Each Refresh takes a new number, which outdates any load still running. The row keeps its
    // former icon until the new load ends.
    LoadIcon(param->RewardItemId, ++_iconRequest).Forget();

    if (_txtName) _txtName->SetText(param->MissionName);
    if (_txtRewardNum) _txtRewardNum->SetText("x" + std::to_string(param->RewardItemNum));
    if (_txtBalloon)
        _txtBalloon->SetText(std::string(RewardPrefix) +
                             MasterManager::Instance().Text().GetItemName(param->RewardItemId).Value());
    // Closed on every repaint, so a reused row does not show an open balloon for its new reward.
    if (_objBalloon) _objBalloon->SetActive(false);

    // The text gets the raw numbers and only the bar is clamped, so a progress of 12 with a goal
    // of 10 is passed on as it is beside a full bar.
    if (_txtProgress) _txtProgress->SetText(Sys::Format(param->ProgressFormat, param->StepCurrent, param->StepMax));
    if (_imgProgressBar)
        _imgProgressBar->GetTransform().SetLocalScale({ProgressScale(param->StepCurrent, param->StepMax), 1, 1});

    // Only the complete state enables the button; once the state is received, the next Refresh
    // disables it again.
    const bool complete = param->MissionState == MissionConst::MissionStateComplete;
    if (_imgBtnGet) _imgBtnGet->SetSprite(complete ? _sprEnable : _sprDisable);
    if (_txtBtnGet) {
        _txtBtnGet->SetColor(complete ? Color::White() : MissionConst::ColorDisableLbl);
        _txtBtnGet->SetText(param->BtnLabel);
    }
    if (_btnGet) _btnGet->SetInteractable(complete);
}

Tasks::Task<void> MissionItem::LoadIcon(std::int32_t itemId, std::uint64_t request) {
    // The row may be destroyed while the load is awaited, and a Ref can still be tested
    // afterwards.
    Engine::Ref<MissionItem> self(this);
    Engine::SpritePtr icon;
    try {
        if (const Engine::Ref<SpriteManager> sprites = SpriteManager::Instance()) {
            Tasks::Task<Engine::SpritePtr> load = sprites->GetItemIcon(itemId);
            icon = co_await load;
        }
    } catch (const std::exception& e) {
        // Refresh does not wait for this task, so a failed load is handled here. The icon then
        // stays null and replaces the previous picture.
        Sys::Debug::LogWarning("MissionItem: the icon of item " + std::to_string(itemId) + " could not be loaded: " +
                               e.what());
    }
    // self is tested first because _iconRequest belongs to the row. If request 1 ends after
    // request 2 has started, 1 no longer matches and its icon is dropped.
    if (!self || request != _iconRequest) co_return;
    if (_imgIcon) _imgIcon->SetSprite(std::move(icon));
}

void MissionItem::SwitchBalloon() {
    if (_objBalloon) _objBalloon->SetActive(!_objBalloon->ActiveSelf());
}

// The id is read at the click, not at the subscription, so one subscription stays right after
// later Refresh calls. It gives 0 if the row is gone, and _btnGet must already be set.
Rx::Observable<std::int32_t> MissionItem::OnGetMissionItem() {
    Engine::Ref<MissionItem> self(this);
    return _btnGet->OnClickAsObservable().Select([self](const Rx::Unit&) { return self ? self->_missionId : 0; });
}

Rx::Observable<std::int32_t> MissionItem::OnShowRewardItemName() {
    Engine::Ref<MissionItem> self(this);
    return _btnIcon->OnClickAsObservable().Select([self](const Rx::Unit&) { return self ? self->_missionId : 0; });
}
