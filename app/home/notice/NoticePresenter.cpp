/*
 * Turns the model's answers into visible or hidden badges. Initialize hides the badges and starts
 * the model, and OnInitializedScene then subscribes to the sources that trigger checks. A check
 * asks the model and passes the answer to Show, which finds the badge by slot and skips an empty
 * one. Level-up states take a detour: a button event stores the state in the model and raises a
 * flag, and the one-second timer repaints the badges from there.
 */
#include "app/home/notice/NoticePresenter.h"

#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "framework/Events.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void NoticePresenter::Initialize() {
    // Hides what the slots hold at this point; a badge added later through SetNoticeIcon is hidden
    // there.
    for (auto& icon : _icons)
        if (icon) icon->ShowNoticeIcon(false);
    if (_model) _model->Initialize();
    SetIsInitialized(true);
}

void NoticePresenter::OnInitializedScene() {
    // A second pass would subscribe everything again and run a second timer beside the first.
    if (_isInitEvens) return;
    _isInitEvens = true;
    BindEvents();
}

void NoticePresenter::BindEvents() {
    Engine::Ref<NoticePresenter> self(this);
    // The level-up button states: during the tutorial only the heroine's base level counts.
    if (auto clicker = Orvane::Events::GetReference<ClickerPresenter>()) {
        clicker->OnChangeLvUpBtn()
            .Subscribe([self](const std::shared_ptr<LvUpButtonInfo>& info) {
                if (!self || !info || !self->_model) return;
                // During the tutorial an event for button 30001 ends here, so it neither reaches
                // the model nor starts the timer's checks; 20001 goes through.
                if (info->BtnId != TutorialLvUpBtnId && RuntimeData::Instance().IsTutorial()) return;
                // The changed-or-not result is not needed, since the timer repaints all four
                // badges whatever changed.
                self->_model->InputCanLvUp(info->BtnId, info->CanLvUp);
                self->_isUpdateLvBtn = true;
            })
            .AddTo(this);
    }
    // From the first level-up state on, the four level-up badges every second.
    Rx::Interval(1.0)
        .Subscribe([self](std::int64_t) {
            if (!self || !self->_isUpdateLvBtn) return;
            // Works because slots 2 to 5 are consecutive and equal the item categories;
            // renumbering a slot would break both this loop and CheckLvUp, which uses one number
            // for both.
            for (std::int32_t category = NoticeLumora; category <= NoticeSpot; ++category) self->CheckLvUp(category);
        })
        .AddTo(this);

    RuntimeData& store = RuntimeData::Instance();
    // Has to stay below the button and timer subscriptions, which the tutorial needs as well.
    if (store.IsTutorial()) return;  // no store bindings for the life of the scene
    store.OnUpdateUserHome().Subscribe([self] { if (self) self->CheckNewStory(); }).AddTo(this);
    store.OnUpdateUserMusics().Subscribe([self] { if (self) self->CheckCanDownloadSong(); }).AddTo(this);
    store.OnUpdatePresentBox().Subscribe([self] { if (self) self->CheckHasUnreceivedPresent(); }).AddTo(this);
    store.OnUpdateUserMissions().Subscribe([self] { if (self) self->CheckCompleteMission(); }).AddTo(this);
    store.OnUpdateNewsObjects().Subscribe([self] { if (self) self->CheckUnreadNews(); }).AddTo(this);
}

void NoticePresenter::CheckAll() {
    if (RuntimeData::Instance().IsTutorial()) return;
    const float now = Engine::Time::GameTime();
    // The start value of -100 lets the first call through: at time 0 the limit is -98. After a
    // check at 10.0, a call at 11.5 is refused and one at 12.0 runs.
    if (now < _timeCheckLastTime + TimeCheckWait) return;
    // Written on an accepted call alone, so refused calls do not push the next check further away.
    _timeCheckLastTime = now;
    CheckNewStory();
    CheckLvUp(NoticeLumora);
    CheckLvUp(Noticecostume);
    CheckLvUp(NoticeAccessory);
    CheckLvUp(NoticeSpot);
    CheckCanDownloadSong();
    CheckHasUnreceivedPresent();
    CheckCompleteMission();
    CheckUnreadNews();
}

void NoticePresenter::CheckNewStory() {
    if (_model) Show(NoticeStory, _model->HasNewStory());
}

void NoticePresenter::CheckLvUp(std::int32_t category) {
    if (_model) Show(category, _model->CanLvUp(category));
}

void NoticePresenter::CheckCanDownloadSong() {
    if (_model) Show(NoticeSong, _model->CanDownloadSong());
}

void NoticePresenter::CheckHasUnreceivedPresent() {
    if (_model) Show(NoticeBox, _model->HasUnreceivedPresent());
}

void NoticePresenter::CheckCompleteMission() {
    if (_model) Show(NoticeMission, _model->HasCompleteMission());
}

void NoticePresenter::CheckUnreadNews() {
    if (!_model) return;
    // One answer feeds two slots: the menu button's badge leads the player to the news badge
    // inside the menu. Slot 10 may still be empty, and Show then skips it.
    const bool unread = _model->HasUnreadNews();
    Show(NoticeMenu, unread);
    Show(NoticeNews, unread);
}

void NoticePresenter::SetNoticeIcon(Engine::Transform& parent, Engine::Vector2 offset, int iconSlot) {
    if (!_prefNoticeIcon || iconSlot < 0 || static_cast<std::size_t>(iconSlot) >= _icons.size()) return;
    Engine::Ref<Engine::GameObject> copy = Engine::Instantiate(_prefNoticeIcon, &parent.GetGameObject());
    if (!copy) return;
    copy->GetTransform().SetLocalPosition({offset.x, offset.y, 0});
    auto icon = copy->GetComponent<NoticeIcon>();
    // The slot takes the result even when the copy carries no NoticeIcon; it is then empty and
    // later checks pass over it.
    _icons[static_cast<std::size_t>(iconSlot)] = icon;
    // Stays hidden until the next check that covers this slot.
    if (icon) icon->ShowNoticeIcon(false);
}

Engine::Ref<NoticeIcon> NoticePresenter::Icon(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _icons.size()) return {};
    return _icons[static_cast<std::size_t>(slot)];
}

void NoticePresenter::Show(int slot, bool isShow) {
    if (auto icon = Icon(slot)) icon->ShowNoticeIcon(isShow);
}
