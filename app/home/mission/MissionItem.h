#pragma once
// One row of the missions tab: the reward's icon (a button that toggles the balloon naming the reward) with its
// count, the mission's title, its progress as text and as a bar, and the get button, which is enabled only while
// the reward waits (state Complete).

#include <cstdint>
#include <memory>

#include "app/common/ui/CommonButton.h"
#include "app/home/mission/MissionItemParam.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

class MissionItem final : public Orvane::ViewBase<MissionItemParam> {
public:
    static constexpr float RowWidth = 1000;
    static constexpr float RowHeight = 170;

    // Builds a row under root (the row template's builder).
    static void Build(Engine::GameObject& root);

    using Orvane::ViewBase<MissionItemParam>::Refresh;
    // Paints the row from its record; a null record leaves it as it is. The icon is loaded without waiting (a
    // later record's icon wins over an earlier one still loading).
    void Refresh(std::shared_ptr<MissionItemParam> param) override;
    // Shows or hides the balloon naming the reward.
    void SwitchBalloon();

    // The horizontal scale of the progress bar: progress / goal held to 0..1; a goal of 0 or less is a full bar.
    static float ProgressScale(std::int32_t current, std::int32_t goal);

    // The get button's and the icon's clicks, as the row's mission id.
    Rx::Observable<std::int32_t> OnGetMissionItem();
    Rx::Observable<std::int32_t> OnShowRewardItemName();

    std::int32_t MissionId() const { return _missionId; }
    std::int32_t MissionState() const { return _missionState; }
    std::int32_t Category() const { return _category; }
    bool IsShow() const { return _missionState != 0; }

    // Authored by the builder.
    Engine::Ref<Engine::UI::Image> _imgPanel;
    Engine::Ref<Engine::UI::Text> _txtName;
    Engine::Ref<Engine::UI::Text> _txtRewardNum;
    Engine::Ref<Engine::UI::Text> _txtProgress;
    Engine::Ref<Engine::UI::Image> _imgProgressBar;
    Engine::SpritePtr _sprEnable;
    Engine::SpritePtr _sprDisable;
    Engine::Ref<CommonButton> _btnIcon;
    Engine::Ref<Engine::UI::Image> _imgIcon;
    Engine::Ref<CommonButton> _btnGet;
    Engine::Ref<Engine::UI::Image> _imgBtnGet;
    Engine::Ref<Engine::UI::Text> _txtBtnGet;
    Engine::Ref<Engine::GameObject> _objBalloon;
    Engine::Ref<Engine::UI::Text> _txtBalloon;

private:
    Tasks::Task<void> LoadIcon(std::int32_t itemId, std::uint64_t request);

    std::int32_t _missionId = 0;
    std::int32_t _missionState = 0;
    std::int32_t _category = 0;
    std::uint64_t _iconRequest = 0;
};
