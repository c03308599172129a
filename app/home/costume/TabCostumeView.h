#pragma once
// The costume tab's view and the owner of the heroine. It creates her from her template under the heroine's
// root and dresses her: the costume's skin (its second look, skin name + "2", for a look other than 0 of a
// costume with more than one look), the shoes the current spot asks for, the object in her hand with the
// costume's fingers and palm; it plays her animations (every completion of an animation on track 0 reaches
// OnEndAnimation, a looping one once per loop), her mouth level and her playback speed; and it lists the
// costume rows.
//
// A costume chosen in a row is put on behind the curtain: the request waits in a first-in-first-out queue, and
// on each frame without a curtain and without a change running the first one is applied ("change_start" then
// "change_end" on the curtain; half a second of game time later the new look; then the change is published;
// half a second later the request leaves the queue). A change that started runs to its end before the next,
// even when the curtain's animations are shorter than the two waits.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MasterData/Tables.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "app/home/costume/CostumeItem.h"
#include "app/home/tabs/TabView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiControls.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tasks/Task.h"

class TabCostumeView final : public TabView {
public:
    static constexpr float RowSpacing = 12;
    // The game time from the curtain's start to the new look, and from the new look to the end of the change.
    static constexpr double CurtainWait = 0.5;
    // The curtain's two animations on its track 0.
    static constexpr const char* CurtainStart = "change_start";
    static constexpr const char* CurtainEnd = "change_end";

    struct ChangeRequest {
        std::int32_t CostumeId = 0;
        std::int32_t Variation = 0;
    };

    void Initialize() override { TabView::Initialize(); }
    // Creates the heroine: "prefLumoraStart" in the tutorial, else "prefLumora", at the root's origin, playing
    // ANM_A1; then installs the per-frame change rule. Without her template she stays absent (logged).
    Tasks::Task<void> InitializeAsync();
    // A row for the costume under the list, filled without waiting; its change selects it, its level-up feeds
    // OnLvUpCostume.
    void AddCostumeItem(const MasterData::Costume& row);
    // Owned costumes in master order at the top, the others after them.
    void SortScrollItem();
    // Marks the chosen row at once, then asks for the change (behind the curtain when isNotify).
    void Select(std::int32_t costumeId, std::int32_t variation, bool isNotify);
    // Without the curtain the costume is put on at once; with it the request joins the queue.
    void RequestChangeCostume(std::int32_t costumeId, std::int32_t variation, bool useCurtain);
    Tasks::Task<void> SetCostume(std::int32_t costumeId, std::int32_t variation, bool useCurtain);
    void ChangeShoes(std::int32_t costumeId, std::int32_t variation, std::int32_t spotId);
    void ChangeHandAccessory(std::int32_t accessoryId, std::int32_t costumeId);
    // Plays the animation from its start on track 0, looping when its record says so (the offset is not used);
    // nothing before the heroine exists, and an id without a record is logged and plays nothing.
    void SetAnimation(std::int32_t animeType, float offset);
    void SetMouthLv(std::int32_t mouthLv);
    void SetTimeScale(float timeScale);
    void ChangeLvUpBtn(const LvUpButtonInfo& info);
    void ChangeDesc(std::int32_t id, std::string desc);
    // The hand accessory on the current spot (the runtime store's).
    std::int32_t HandAccessory() const;

    // (costume id, look) of each change the player asked for, once it is on the heroine (replaying).
    Rx::Observable<std::pair<std::int32_t, std::int32_t>> OnChangeCostume() const { return _subChangeCostume; }
    Rx::Observable<std::int32_t> OnLvUpCostume() const { return _subLvUpCostume; }
    Rx::Observable<Rx::Unit> OnEndAnimation() const { return _subEndAnimation; }

    bool IsShowCurtain() const { return _isShowCurtain; }
    // The costume she wears (0 before the first one was put on).
    std::int32_t WornCostumeId() const { return _wornCostumeId; }
    const std::deque<ChangeRequest>& ChangeRequests() const { return _changeRequests; }

    // Set in the scene.
    Engine::Ref<Engine::GameObject> _charParent;
    Engine::Ref<Skeleton::SkeletonAnimation> _anmCurtain;
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> _prefCostumeItem;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    // Created at start.
    Engine::Ref<Skeleton::SkeletonAnimation> _anmLumora;
    std::vector<Engine::Ref<CostumeItem>> _costumeItems;

private:
    void OnCompleteCurtain() { _isShowCurtain = false; }
    void OnCompleteAnimation() { _subEndAnimation.OnNext(Rx::Unit{}); }
    // The per-frame change rule's step.
    void ApplyChangeRequests();
    Tasks::Task<void> ApplyFirstRequest();
    void FitContent();

    Rx::ReplaySubject<std::pair<std::int32_t, std::int32_t>> _subChangeCostume;
    Rx::Subject<std::int32_t> _subLvUpCostume;
    Rx::Subject<Rx::Unit> _subEndAnimation;
    bool _isShowCurtain = false;
    // Set while the change rule's SetCostume runs.
    bool _isChanging = false;
    std::int32_t _wornCostumeId = 0;
    std::deque<ChangeRequest> _changeRequests;
};
