/*
 * Runs the home screen's widgets: the buttons' click streams, the switches for the interface and
 * the download panel, and the banner carousel. InitializeHomeBanner turns the master rows now in
 * their period into banner items and page dots, then binds the carousel's events. From there two
 * offsets carry the motion: slides and drags change the target _slideGo2X, and StepBanner moves
 * _slideOffsetX towards it frame by frame, each change placing the banners again through
 * UpdateBannerPos. A tap acts on the banner nearest the middle, either opening an address here or
 * raising a request for subscribers. Widgets the scene left unset are skipped.
 */
#include "app/home/screen/HomeView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <string_view>

#include "app/common/ext/TaskExtension.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/clicker/HomeStandIns.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// OnEventClick merges two of these streams without checking either button, so an unset button must
// still give an Observable back.
Rx::Observable<Rx::Unit> HomeView::Clicks(const Engine::Ref<CommonButton>& button) {
    if (!button) return {};
    return button->OnClickAsObservable();
}

Rx::Observable<Rx::Unit> HomeView::OnAddGemClick() const {
    if (!_btnAddGem) return {};
    return _btnAddGem->OnClickAndLongTapRepeatAsObservable();
}

Rx::Observable<Rx::Unit> HomeView::OnEventClick() const { return Clicks(_btnEventA).Merge(Clicks(_btnEventB)); }

// Meant to run once for a view: unlike the banner binding it has no guard, and each call adds
// another subscription to the show-UI button.
void HomeView::Initialize(std::int32_t gem, bool isEventDuring) {
    if (_btnDebug) _btnDebug->GetGameObject().SetActive(false);
    // Render mode and camera are changed together or not at all, so the canvas never enters camera
    // mode without its camera.
    if (_canvas && _overlayCamera) {
        _canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        _canvas->SetWorldCamera(_overlayCamera);
    }
    SetGem(gem);
    ShowEventBtn(isEventDuring);
    OnShowUIClick().Subscribe([this] { ShowUI(true); }).AddTo(this);
}

// The result can be null, so a caller needs its own fallback, as AddBanner has.
Tasks::Task<Engine::SpritePtr> HomeView::LoadOrNone(Tasks::Task<Engine::SpritePtr> load, std::string what) {
    return TaskExtension::ResultOrDefault(std::move(load), "画像を読み込めません:" + what);
}

// Each end is tested against the other as well as against 0, so equal ends never make an empty
// period. For example (100, 0) runs from 100 to the maximum, (0, 200) from the minimum to 200, and
// (100, 100) covers the whole calendar.
std::pair<Sys::DateTime, Sys::DateTime> HomeView::BannerPeriod(std::int64_t startAt, std::int64_t endAt) {
    const Sys::DateTime start =
        startAt == 0 || startAt == endAt ? Sys::DateTime::MinValue() : LmrUtils::GetDateTime(startAt);
    const Sys::DateTime end = endAt == 0 || endAt == startAt ? Sys::DateTime::MaxValue() : LmrUtils::GetDateTime(endAt);
    return {start, end};
}

Tasks::Task<void> HomeView::InitializeHomeBanner(bool isShow) {
    SetActive(_objBanner, isShow);
    if (!isShow) co_return;
    // Taken before the first wait, because the view can be destroyed while a picture loads.
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    _homeBannerItems.clear();
    _homeBannerPages.clear();
    // A copy of the rows: a master reload during a picture's load must not pull the table away.
    const auto rows = MasterManager::Instance().HomeBanner().HomeBannerList();
    if (rows) {
        for (const auto& row : *rows) {
            const auto [start, end] = BannerPeriod(row.StartAt(), row.EndAt());
            if (!LmrUtils::IsInTime(start, end)) continue;
            // Awaited one at a time: AddBanner takes the next Index from the list's size after its
            // load, so parallel loads would number the banners by arrival instead of table order.
            co_await AddBanner(row.Id(), row.ActionType(), row.ArgS().Value(), row.ArgN(), start, end,
                               row.SpriteName().Value(), destroyed);
        }
    }
    // Counted from the end of the loading, so the first banner gets its full wait however long the
    // pictures took.
    _timNextMove = Engine::Time::GameTime() + TimeBannerWait;
    BindHomeBannerEvents();
}

// The strings come by value because the coroutine suspends at the load and must own what it uses
// afterwards.
Tasks::Task<void> HomeView::AddBanner(std::int32_t bannerId, std::int32_t actionType, std::string argS,
                                      std::int32_t argN, Sys::DateTime start, Sys::DateTime end,
                                      std::string spriteName, Tasks::CancellationToken destroyed) {
    if (!_prefHomeBanner || !_trnBannerParent) co_return;
    Engine::Ref<Engine::GameObject> banner = Engine::Instantiate(_prefHomeBanner, _trnBannerParent.Get());
    Engine::Ref<HomeBannerItem> item = banner->GetComponent<HomeBannerItem>();
    Engine::SpritePtr sprite;
    if (auto sprites = SpriteManager::Instance())
        sprite = co_await LoadOrNone(sprites->GetSprite(spriteName), spriteName);
    // Must come right after the wait and before any member is touched; the exception also ends the
    // caller's loop.
    destroyed.ThrowIfCancellationRequested();
    if (!item) co_return;
    // A banner whose picture the content lacks shows a box labelled with the picture's name.
    if (item->_imgBanner)
        item->_imgBanner->SetSprite(sprite ? sprite
                                           : std::make_shared<Engine::Sprite>(spriteName, LmrConst::HomeBannerW,
                                                                              LmrConst::HomeBannerH));
    // Index equals the item's place in _homeBannerItems, and GetCenterBanner uses it to index both
    // the items and the dots.
    item->Index = static_cast<std::int32_t>(_homeBannerItems.size());
    item->BannerId = bannerId;
    item->ActionType = actionType;
    item->ArgS = std::move(argS);
    item->ArgN = argN;
    item->StartAt = start;
    item->EndAt = end;
    item->GetTransform().SetLocalPosition({item->BaseOffset(), 0, 0});
    _homeBannerItems.push_back(item);
    if (!_prefPage || !_trnPageParent) co_return;
    Engine::Ref<Engine::GameObject> page = Engine::Instantiate(_prefPage, _trnPageParent.Get());
    Engine::Ref<Engine::UI::Image> dot = page->GetComponent<Engine::UI::Image>();
    const std::size_t look = item->Index == 0 ? SprPageOn : SprPageOff;
    if (dot && look < _sprPage.size()) dot->SetSprite(_sprPage[look]);
    // A dot without an Image is stored as null too, which keeps the pages in step with the items'
    // indices.
    _homeBannerPages.push_back(dot);
}

// ---- Banner carousel ---------------------------------------------------------------------------------------------

float HomeView::AllBannerW() const {
    return static_cast<float>(_homeBannerItems.size()) * static_cast<float>(LmrConst::HomeBannerW);
}

// Example with a total width of 400: x = -900 gives trunc(-2.25) = -2 turns, so x becomes -100. x
// = 300 has no whole turn, and the last loop brings it to -100. With no banners the loop body is
// not entered, so the zero width is never divided by.
void HomeView::UpdateBannerPos(float offsetX) {
    const double all = AllBannerW();
    const double half = all / 2;
    for (const auto& item : _homeBannerItems) {
        if (!item) continue;
        double x = static_cast<double>(item->BaseOffset()) + offsetX;
        // Whole turns first (the offset grows with every slide), then the strict steps: a banner exactly at
        // either edge stays there.
        if (std::abs(x) > half) x -= all * std::trunc(x / all);
        while (x < -half) x += all;
        while (x > half) x -= all;
        item->GetTransform().SetLocalPosition({static_cast<float>(x), 0, 0});
    }
}

Engine::Ref<HomeBannerItem> HomeView::GetCenterBanner(float offset) {
    if (_homeBannerItems.empty()) return {};
    // A single banner at 0 looked up one banner width away is exactly this far off, which is not
    // less, so the starting index 0 stands.
    float best = AllBannerW();
    std::size_t bestIndex = 0;
    for (const auto& item : _homeBannerItems) {
        if (!item) continue;
        const float distance = std::abs(item->GetTransform().LocalPosition().x + offset);
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<std::size_t>(item->Index);
        }
    }
    const auto look = [this](std::size_t sprite) { return sprite < _sprPage.size() ? _sprPage[sprite] : nullptr; };
    // All dots go dark before one is lit, so the previous dot needs no remembering.
    for (const auto& dot : _homeBannerPages)
        if (dot) dot->SetSprite(look(SprPageOff));
    if (bestIndex < _homeBannerPages.size() && _homeBannerPages[bestIndex])
        _homeBannerPages[bestIndex]->SetSprite(look(SprPageOn));
    return bestIndex < _homeBannerItems.size() ? _homeBannerItems[bestIndex] : Engine::Ref<HomeBannerItem>();
}

// The flag lets InitializeHomeBanner run again without doubling the subscriptions. Without a
// banner button the automatic slide still works, but there is no drag or tap.
void HomeView::BindHomeBannerEvents() {
    if (_isBannerBound) return;
    _isBannerBound = true;
    _slideOffsetX.Subscribe([this](const float& offset) { UpdateBannerPos(offset); }).AddTo(this);
    Rx::EveryUpdate().Subscribe([this] { StepBanner(); }).AddTo(this);
    if (!_btnBanner) return;
    _btnBanner->OnDragAsObservable()
        .Subscribe([this](const PointerEventPtr& data) {
            if (data) OnDragBanner(*data);
        })
        .AddTo(this);
    _btnBanner->OnEndDragAsObservable().Subscribe([this](const PointerEventPtr&) { OnEndDragBanner(); }).AddTo(this);
    _btnBanner->OnClickAsObservable().Subscribe([this] { OnTapBanner(); }).AddTo(this);
}

void HomeView::StepBanner() {
    if (_homeBannerItems.empty()) return;
    const float now = Engine::Time::GameTime();
    const float pitch = static_cast<float>(LmrConst::HomeBannerW);
    if (_timNextMove < now) {
        // The target is never wrapped back; it keeps falling by one width per slide, and
        // UpdateBannerPos does the wrapping.
        _slideGo2X -= pitch;
        GetCenterBanner(-pitch);  // lights the dot of the banner about to arrive
        _timNextMove = now + TimeBannerWait;
    }
    // Setting the property is what places the banners again, so it is left alone once the target
    // is reached. At 60 frames a second a step is about 11 units.
    if (_slideGo2X != _slideOffsetX.Value())
        _slideOffsetX.SetValue(
            LmrUtils::MoveTowards(_slideOffsetX.Value(), _slideGo2X, SlideSpeed * Engine::Time::DeltaTime()));
}

// The first event of a drag only records the starting points; later ones move the target. Starting
// at pointer 300 with offset -100, a pointer at 250 sets the target to -150. Every event also puts
// off the automatic slide by the full wait.
void HomeView::OnDragBanner(const Engine::PointerEventData& data) {
    if (_homeBannerItems.empty()) return;
    if (!_isDragBanner) {
        _dragStartPosX = data.position.x;
        _dragStartOffsetX = _slideOffsetX.Value();
        _isDragBanner = true;
    } else {
        _slideGo2X = _dragStartOffsetX + (data.position.x - _dragStartPosX);
    }
    _timNextMove = Engine::Time::GameTime() + TimeBannerWait;
}

void HomeView::OnEndDragBanner() {
    _isDragBanner = false;
    if (_homeBannerItems.empty()) return;
    // The shown offset may still lag behind the target, so the banners are placed at the target
    // first to measure which one would be in the middle. If that one stands at 30, the target
    // drops by 30 and brings it to 0.
    UpdateBannerPos(_slideGo2X);
    if (auto centre = GetCenterBanner(0)) _slideGo2X -= centre->GetTransform().LocalPosition().x;
}

// Looking up the centre also lights that banner's dot. Action types other than 1 to 5 do nothing.
void HomeView::OnTapBanner() {
    auto centre = GetCenterBanner(0);
    if (!centre) return;
    switch (centre->ActionType) {
        case 1: OpenBannerURL(centre->ArgS); break;
        case 2: RequestChangeScene(centre->ArgS, centre->ArgN); break;
        case 3: RequestOpenShop(ShopConst::ShopPortal); break;
        case 4: RequestOpenShop(ShopConst::GemMenu); break;
        case 5: RequestOpenShop(ShopConst::TradeMenu); break;
        default: break;
    }
}

void HomeView::OpenBannerURL(const std::string& url) {
    // Master data names the address; the application opens only web addresses (and logs any other).
    Engine::Application::OpenURL(url);
}

void HomeView::ShowBalloon(const std::string& talk) {
    if (_homeBalloon) _homeBalloon->SetText(talk);
}

void HomeView::SetGem(std::int32_t gem) {
    if (_txtGem) _txtGem->SetText(std::to_string(gem));
}

void HomeView::ShowCanvas(bool isShow) {
    if (_canvas) _canvas->GetGameObject().SetActive(isShow);
}

// The back button's root takes the opposite state to everything else here.
void HomeView::ShowUI(bool isShow) {
    if (auto effects = EffectManager::Instance()) effects->ShowAllEffect(isShow);
    SetActive(_objUIRoot, isShow);
    SetActive(_objBonusRoot, isShow);
    SetActive(_objBackBtnRoot, !isShow);
    if (_colTapArea) _colTapArea->SetEnabled(isShow);
}

// Only button B is switched; button A keeps its state, although OnEventClick reports both.
void HomeView::ShowEventBtn(bool isShow) {
    if (_btnEventB) _btnEventB->GetGameObject().SetActive(isShow);
}

void HomeView::ShowDownloadUI(bool isShow) { SetActive(_objDownload, isShow); }

bool HomeView::IsShowDownloadUI() const { return _objDownload && _objDownload->ActiveSelf(); }

// The value is used as it comes, without clamping: 0.25 draws the bar at a quarter of its width.
void HomeView::SetDownloadProgress(float progress) {
    if (_rctDownloadProgress) _rctDownloadProgress->SetLocalScale({progress, 1, 1});
}
