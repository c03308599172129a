#pragma once
// The home screen's notice badges. The presenter owns the badges by slot and decides when each is evaluated:
//   - CheckAll, the full check, which the home screen runs whenever it becomes active: nothing during the
//     tutorial, otherwise at most once per TimeCheckWait seconds of engine time, every single check in turn;
//   - from the scene's start on (OnInitializedScene, once): the tapping presenter's level-up button states are
//     recorded (during the tutorial only those of the heroine's base level, 20001), and once one has arrived the
//     four level-up badges are checked every second; outside the tutorial, each change of the runtime store's
//     home record, songs, present box, missions and news runs its single check.
// Slot 10, the news badge of the settings menu, is filled at run time by SetNoticeIcon; slot 8 has no badge.

#include <array>
#include <cstdint>
#include <memory>

#include "app/home/notice/NoticeIcon.h"
#include "app/home/notice/NoticeModel.h"
#include "framework/PresenterBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

class NoticePresenter : public Orvane::PresenterBase {
public:
    static constexpr float TimeCheckWait = 2.0f;
    static constexpr int NoticeMission = 0;
    static constexpr int NoticeBox = 1;
    static constexpr int NoticeLumora = 2;
    static constexpr int Noticecostume = 3;
    static constexpr int NoticeAccessory = 4;
    static constexpr int NoticeSpot = 5;
    static constexpr int NoticeSong = 6;
    static constexpr int NoticeStory = 7;
    static constexpr int NoticeMenu = 9;
    static constexpr int NoticeNews = 10;
    static constexpr std::size_t SlotCount = 11;
    // The level-up button that is recorded during the tutorial: the heroine's base level.
    static constexpr std::int32_t TutorialLvUpBtnId = 20001;

    void OnInitializedScene() override;

    void CheckAll();
    void CheckNewStory();
    void CheckLvUp(std::int32_t category);
    void CheckCanDownloadSong();
    void CheckHasUnreceivedPresent();
    void CheckCompleteMission();
    void CheckUnreadNews();

    // A copy of the badge template under parent at (offset x, offset y, 0), hidden, as the badge of that slot.
    void SetNoticeIcon(Engine::Transform& parent, Engine::Vector2 offset, int iconSlot);

    // The badge of a slot, or null (an empty slot or one out of range).
    Engine::Ref<NoticeIcon> Icon(int slot) const;
    float TimeCheckLastTime() const { return _timeCheckLastTime; }

    // Authored by the scene builder: the model, the badge template and the badges of slots 0 to 7 and 9.
    Engine::Ref<NoticeModel> _model;
    std::shared_ptr<const Engine::Prefab> _prefNoticeIcon;
    std::array<Engine::Ref<NoticeIcon>, SlotCount> _icons;

protected:
    void Initialize() override;

private:
    void Show(int slot, bool isShow);
    void BindEvents();

    bool _isInitEvens = false;
    bool _isUpdateLvBtn = false;
    float _timeCheckLastTime = -100.0f;
};
