#pragma once
// The home screen's view: the home buttons and their click streams, the gem count, the event button, the
// banner carousel's build, the full view (the home interface hidden, the heroine alone) and the song download's
// panel with its progress bar. It holds no rules; the home presenter drives it. The layout is set by the scene's
// builder.
//
// The banner build (InitializeHomeBanner) keeps the master table's order and shows the rows inside their period;
// the carousel's motion, drag and tap come with the carousel itself (BindHomeBannerEvents binds nothing yet).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/home/HomeBannerItem.h"
#include "framework/ViewBase.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

class HomeView final : public Orvane::ViewBase<> {
public:
    static constexpr float TimeBannerWait = 6.0f;
    static constexpr std::size_t SprPageOff = 0;
    static constexpr std::size_t SprPageOn = 1;

    // Hides the debug button, lets the home canvas render with its overlay camera, shows the gem count and event
    // button B only while an event runs, and binds the show-UI button.
    void Initialize(std::int32_t gem, bool isEventDuring);
    // Builds the carousel from the master banners; hidden (and nothing built) when isShow is false.
    Tasks::Task<void> InitializeHomeBanner(bool isShow);
    void BindHomeBannerEvents() {}
    // A picture's load whose failure (a picture the content does not hold) gives no picture, logged.
    static Tasks::Task<Engine::SpritePtr> LoadOrNone(Tasks::Task<Engine::SpritePtr> load, std::string what);
    // The period of a master banner: unset ends (0) or equal ends stretch to the calendar's ends.
    static std::pair<Sys::DateTime, Sys::DateTime> BannerPeriod(std::int64_t startAt, std::int64_t endAt);

    void SetGem(std::int32_t gem);
    void ShowCanvas(bool isShow);
    // The full view's switch: effects, the interface and the hearts shown, the back button shown, the heroine
    // tappable exactly when isShow.
    void ShowUI(bool isShow);
    void ShowEventBtn(bool isShow);
    void ShowDownloadUI(bool isShow);
    bool IsShowDownloadUI() const;
    // The progress bar's horizontal scale.
    void SetDownloadProgress(float progress);

    Rx::Observable<Rx::Unit> OnMenuClick() const { return Clicks(_btnMenu); }
    Rx::Observable<Rx::Unit> OnStoryClick() const { return Clicks(_btnStory); }
    Rx::Observable<Rx::Unit> OnShopClick() const { return Clicks(_btnShop); }
    // Every click and every repeat of a held press.
    Rx::Observable<Rx::Unit> OnAddGemClick() const;
    Rx::Observable<Rx::Unit> OnBoxClick() const { return Clicks(_btnBox); }
    Rx::Observable<Rx::Unit> OnAllClick() const { return Clicks(_btnAll); }
    // The clicks of event buttons A and B.
    Rx::Observable<Rx::Unit> OnEventClick() const;
    Rx::Observable<Rx::Unit> OnGachaClick() const { return Clicks(_btnGacha); }
    Rx::Observable<Rx::Unit> OnPassportClick() const { return Clicks(_btnPassport); }
    Rx::Observable<Rx::Unit> OnDebugClick() const { return Clicks(_btnDebug); }
    Rx::Observable<Rx::Unit> OnShowUIClick() const { return Clicks(_btnShowUI); }
    // Banner requests: a scene (name, number) and a shop state.
    Rx::Observable<std::pair<std::string, std::int32_t>> OnChangeScene() const { return _subChangeScene; }
    Rx::Observable<std::int32_t> OnOpenShop() const { return _subOpenShop; }
    // Raise the banner requests (the carousel's tap).
    void RequestChangeScene(std::string name, std::int32_t number) { _subChangeScene.OnNext({std::move(name), number}); }
    void RequestOpenShop(std::int32_t state) { _subOpenShop.OnNext(state); }

    const std::vector<Engine::Ref<HomeBannerItem>>& HomeBannerItems() const { return _homeBannerItems; }
    const std::vector<Engine::Ref<Engine::UI::Image>>& HomeBannerPages() const { return _homeBannerPages; }
    float TimNextMove() const { return _timNextMove; }

    // Set in the scene.
    Engine::Ref<Engine::GameObject> _objBanner;
    Engine::Ref<Engine::GameObject> _trnBannerParent;
    std::shared_ptr<const Engine::Prefab> _prefHomeBanner;
    Engine::Ref<CommonButton> _btnBanner;
    Engine::Ref<Engine::GameObject> _trnPageParent;
    std::shared_ptr<const Engine::Prefab> _prefPage;
    std::vector<Engine::SpritePtr> _sprPage;  // SprPageOff, SprPageOn
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::Camera> _overlayCamera;
    Engine::Ref<CommonButton> _btnMenu, _btnStory, _btnShop, _btnAddGem, _btnBox, _btnAll, _btnEventA, _btnEventB,
        _btnGacha, _btnPassport, _btnDebug, _btnShowUI;
    Engine::Ref<Engine::UI::Text> _txtGem;
    Engine::Ref<Engine::GameObject> _objUIRoot, _objBackBtnRoot, _objBonusRoot;
    Engine::Ref<Engine::Collider2D> _colTapArea;
    Engine::Ref<Engine::GameObject> _objDownload;
    Engine::Ref<Engine::RectTransform> _rctDownloadProgress;

private:
    static Rx::Observable<Rx::Unit> Clicks(const Engine::Ref<CommonButton>& button);
    Tasks::Task<void> AddBanner(std::int32_t bannerId, std::int32_t actionType, std::string argS, std::int32_t argN,
                                Sys::DateTime start, Sys::DateTime end, std::string spriteName,
                                Tasks::CancellationToken destroyed);

    std::vector<Engine::Ref<HomeBannerItem>> _homeBannerItems;
    std::vector<Engine::Ref<Engine::UI::Image>> _homeBannerPages;
    float _timNextMove = 0;
    Rx::Subject<std::pair<std::string, std::int32_t>> _subChangeScene;
    Rx::Subject<std::int32_t> _subOpenShop;
};
