#pragma once
// The presenter of the tapping game on the home screen. It starts the model with the home scene, binds the
// model's values and events to the view and to the effect manager, turns taps on the screen, on bonus hearts,
// on the ad balloon and on the fever button into model operations, and offers the operations the home screen's
// tabs, the tutorial, the debug menu and the ad service's reward claim use: level-ups, skill and classmate use,
// layout changes, leaving the home scene and the forced flush of the level-up queue (ILvUpTaskRequester).
// Other presenters find it on the event bus. It keeps no game state of its own beyond the few fields below.
//
// The presenters it takes from the event bus may be absent (before the scene is ready, or in a scene without
// them): each step that needs one skips its part. Main loop only.

#include <cstdint>
#include <memory>

#include "app/api/AdvertisementAPI.h"
#include "app/common/scenes/SceneConst.h"
#include "app/home/accessory/TabAccessoryPresenter.h"
#include "app/home/clicker/ClickerModel.h"
#include "app/home/clicker/ClickerView.h"
#include "app/home/mission/TabMissionPresenter.h"
#include "app/home/songs/TabSongPresenter.h"
#include "framework/PresenterBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

class ClickerPresenter final : public Orvane::PresenterBase, public ILvUpTaskRequester {
public:
    // The classmate whose power-up repeats taps while a finger rests on the tap area, `Power` taps a second.
    static constexpr std::int32_t LongPressFriendId = 80011;
    static constexpr float LvUpSoundInterval = 0.5f;
    static constexpr float SkillEffectSec = 5.0f;
    static constexpr float WinConfettiSec = 5.0f;

    // Set in the scene.
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<ClickerModel> _model;
    Engine::Ref<ClickerView> _view;
    // Taken from the event bus once the scene is ready.
    Engine::Ref<TabMissionPresenter> _tabMissionPresenter;
    Engine::Ref<TabAccessoryPresenter> _tabAccessoryPresenter;
    // Kept for callers; nothing here reads it.
    Engine::Vector3 EffectOffset{};
    bool _isInitEvens = false;
    // Game time of the last level-up sound.
    float _timeLastLvUpSE = 0;

    // The model's streams, passed on for the home screen's tabs.
    Rx::Observable<std::shared_ptr<LvUpButtonInfo>> OnChangeLvUpBtn() const { return _model->OnChangeLvUpBtn(); }
    Rx::Observable<ClickerModel::ItemDesc> OnChangeDesc() const { return _model->OnChangeDesc(); }
    Rx::Observable<ClickerModel::SkillStateInfo> OnSkillState() const { return _model->OnSkillState(); }
    Rx::Observable<ClickerModel::FriendStateInfo> OnFriendState() const { return _model->OnFriendState(); }
    Rx::ReadOnlyReactiveProperty<std::int32_t> CoolTimeSkillNum() const { return _model->CoolTimeSkillNum(); }
    Rx::ReadOnlyReactiveProperty<LmrConst::FeverState> RepFeverState() const { return _model->RepFeverState(); }
    Rx::ReadOnlyReactiveProperty<std::int32_t> BaseLv() const { return _model->BaseLv(); }
    Rx::ReadOnlyReactiveProperty<double> Stock() const { return _model->Stock(); }
    Rx::Observable<Engine::Vector2> OnTapScreen() const { return _view->OnTapScreen(); }
    // False without an accessory tab presenter.
    bool IsAccessoryDrag() const { return _tabAccessoryPresenter && _tabAccessoryPresenter->IsAccessoryDrag(); }

    void OnInitializedScene() override;

    void LvUpBase();
    void LvUpSkill(std::int32_t skillId);
    void LvUpCostume(std::int32_t costumeId);
    void LvUpAccessory(std::int32_t accessoryId);
    void LvUpSpot(std::int32_t spotId);
    void UseSkill(std::int32_t skillId);
    void UseFriend(std::int32_t friendId);
    void ChangeCostume(std::int32_t costumeId);
    void ChangeSpot(std::int32_t spotId);
    void PutAccessory(std::int32_t accessoryId, std::int32_t slot);
    void RemoveAccessory(std::int32_t accessoryId, std::int32_t slot);
    // Covers the screen, saves the bonus hearts and the play record, (for the gacha scene) fetches the gacha
    // list, hides the debug menu, stops the home polling and flushes the queue, then changes scene. A failed
    // gacha list fetch ends it on the home scene, uncovered.
    Tasks::Task<void> ChangeSceneHomeToOther(SceneConst::Scene scene);
    // Sends the queued level-ups now, then the heart totals and the home information.
    Tasks::Task<void> RequestLvUpTask() override;
    double GetStock() const { return _model->Stock().Value(); }
    void UpdateEventPoint(bool isEventDuring);
    void AddStock(double diff) { _model->AddStock(diff); }
    void LordRecord() { _model->LordRecord(); }
    void DebugAutoToZero() { _model->DebugAutoToZero(); }
    void DebugAddBonus() { _model->InitDivision(0, 0); }

    // A tap on the screen at a screen point.
    void ScreenTap(Engine::Vector2 screenPoint);
    // Seconds between two repeated taps of the long press; 0 when the classmate's power allows none.
    float LongPressPeriod() const { return _longPressPeriod; }
    // The fever-start step (cut-in, server start) is under way; fever-button clicks are ignored meanwhile.
    bool IsFeverStarting() const { return _isFeverStarting; }

protected:
    void Initialize() override;

private:
    Tasks::Task<void> InitializeAsync();
    void BindServerStreams();
    void BindModelStreams();
    void BindViewEvents();
    void BindBattleStreams();
    void UpdateLongPress();
    void TapBonus(std::int32_t slot, Engine::Vector2 screenPoint);
    void TapFluffyAds();
    void OnFeverClick();
    Tasks::Task<void> RunFeverStart();
    Tasks::Task<void> FeverStartSteps(Tasks::CancellationToken destroyed);
    void EndFever();
    void LvUpByKey(std::int32_t key);
    void PlayLvUpSE();
    void AddMissionTaps(std::int32_t count);
    Engine::Vector3 ToWorld(Engine::Vector2 screenPoint) const;

    float _longPressPeriod = 0;
    float _nextLongPressTime = 0;
    bool _isFeverStarting = false;
};
