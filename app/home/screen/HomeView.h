#pragma once
// The home screen's view: the home buttons and their click streams, the gem count, the event button, the
// banner carousel's build, the full view (the home interface hidden, the heroine alone) and the song download's
// panel with its progress bar. It holds no rules; the home presenter drives it. The layout is set by the scene's
// builder.
//
// The banner carousel: the master banners inside their period side by side one banner width apart, in the
// master table's order, wrapped around within half their total width on either side. Every 6 s without a drag the
// carousel moves one banner to the left (the page dot of the banner about to arrive lights), the shown offset
// following its target at 668 units a second; a drag moves the target with the pointer (screen units, unscaled)
// and the release snaps the nearest banner to the middle; a tap acts on the banner in the middle (a web address,
// a scene, the shop). An empty carousel does nothing. The talk's balloon is a widget of the view.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/home/banner/HomeBannerItem.h"
#include "app/home/talk/HomeBalloon.h"
#include "framework/ViewBase.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

class HomeView final : public Orvane::ViewBase<> {
public:
    static constexpr float TimeBannerWait = 6.0f;
    // Units a second the shown offset follows its target.
    static constexpr float SlideSpeed = 668.0f;
    static constexpr std::size_t SprPageOff = 0;
    static constexpr std::size_t SprPageOn = 1;

    // Hides the debug button, lets the home canvas render with its overlay camera, shows the gem count and event
    // button B only while an event runs, and binds the show-UI button.
    void Initialize(std::int32_t gem, bool isEventDuring);
    // Builds the carousel from the master banners; hidden (and nothing built) when isShow is false.
    Tasks::Task<void> InitializeHomeBanner(bool isShow);
    // The carousel's rules: placement on every offset change, the frame rule (automatic slide and following),
    // the banner button's drag, release and tap. Bound once.
    void BindHomeBannerEvents();
    // The banners' total width: count * LmrConst::HomeBannerW.
    float AllBannerW() const;
    // Places every banner at Index * HomeBannerW + offsetX, wrapped into [-W/2, W/2].
    void UpdateBannerPos(float offsetX);
    // The banner nearest the middle when the carousel is offset by `offset` from where the banners stand (the
    // first of equals wins); its page dot alone is lit. None (and no dot touched) when there is no banner.
    Engine::Ref<HomeBannerItem> GetCenterBanner(float offset);
    // The talk's text in the balloon.
    void ShowBalloon(const std::string& talk);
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
    float SlideOffsetX() const { return _slideOffsetX.Value(); }
    float SlideGo2X() const { return _slideGo2X; }
    bool IsDragBanner() const { return _isDragBanner; }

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
    Engine::Ref<HomeBalloon> _homeBalloon;

private:
    static Rx::Observable<Rx::Unit> Clicks(const Engine::Ref<CommonButton>& button);
    Tasks::Task<void> AddBanner(std::int32_t bannerId, std::int32_t actionType, std::string argS, std::int32_t argN,
                                Sys::DateTime start, Sys::DateTime end, std::string spriteName,
                                Tasks::CancellationToken destroyed);
    void StepBanner();
    void OnDragBanner(const Engine::PointerEventData& data);
    void OnEndDragBanner();
    void OnTapBanner();
    // Opens an absolute http or https address; anything else is logged and left.
    static void OpenBannerURL(const std::string& url);

    std::vector<Engine::Ref<HomeBannerItem>> _homeBannerItems;
    std::vector<Engine::Ref<Engine::UI::Image>> _homeBannerPages;
    Rx::ReactiveProperty<float> _slideOffsetX{0.0f};
    float _slideGo2X = 0;
    float _timNextMove = 0;
    bool _isDragBanner = false;
    float _dragStartPosX = 0;
    float _dragStartOffsetX = 0;
    bool _isBannerBound = false;
    Rx::Subject<std::pair<std::string, std::int32_t>> _subChangeScene;
    Rx::Subject<std::int32_t> _subOpenShop;
};
