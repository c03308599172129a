/*
 * Turns game values into what the tapping screen shows, and turns presses on its hearts, balloon
 * and fever button into streams for others to subscribe to. Initialize has to run first, because
 * it builds the hearts, the balloon and the banners and then hooks up their events. Most setters
 * write straight to a label or image, while the short animations go through state shared with
 * Update: a setter raises a scale or an alpha or stores a target, and Update eases it back or
 * moves towards it frame by frame. References from the scene are tested before use, so a part that
 * is not set is skipped. Battle display and win faces share a remembered face, which
 * InitBattleGage resets before each new gauge.
 */
#include "app/home/clicker/ClickerView.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/common/ext/NumberExtensions.h"
#include "app/common/ext/RoutineAsyncExtensions.h"
#include "app/common/ext/Utils.h"
#include "app/common/loaders/BuiltinResources.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/PowerUpConst.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

// The battle face stages: single-precision factors in double arithmetic.
constexpr float BattleStage1 = 0.3f;
// Widened to double this is slightly above 0.61: with a maximum of 1000 the stage starts above
// about 610.0000143, so a gauge of exactly 610 still has the middle face.
constexpr float BattleStage2 = 0.61f;
// Pulse takes one unit of scale off per second, so an icon set to this size is back at 1 after
// about 0.2 seconds.
constexpr float PulseScale = 1.2f;

// Leaves out index 64, the balloon, although it lives in the same lists; the heart methods must
// not be able to reach it.
bool IsHeartSlot(std::int32_t slot) { return slot >= 0 && slot < LmrConst::BonusMaxNum; }

void SetScale(Engine::GameObject& go, float s) { go.GetTransform().SetLocalScale({s, s, s}); }

}  // namespace

// ---- Start-up -------------------------------------------------------------------------------------------------

void ClickerView::Initialize(double stock, double tapPow, std::int32_t feverGage, bool isEventDuring,
                             std::int32_t eventPoint) {
    if (_btnFever) _btnFever->ClickSe.clear();
    // Has to be read before SetDiff(0) below, which writes _colDiff back to the label; otherwise
    // the colour set in the scene would be lost.
    if (_txtDiff) _colDiff = _txtDiff->GetColor();
    SetStock(stock);
    SetDiff(0);
    SetPower(tapPow);
    SetFeverGage(static_cast<float>(feverGage));

    // The 64 hearts, then the balloon as index 64; a missing template keeps its index empty.
    _evtBonus.clear();
    // Both lists are filled in step by add, which pushes an entry to each even when it is empty,
    // so one index means the same heart in both.
    _anmBonus.clear();
    auto add = [this](const std::shared_ptr<const Engine::Prefab>& prefab) {
        Engine::Ref<Engine::GameObject> go;
        if (prefab) go = Engine::Instantiate(prefab, _objBonusParent.Get());
        _evtBonus.push_back(go ? go->GetComponent<SpriteEvent>() : Engine::Ref<SpriteEvent>());
        _anmBonus.push_back(go ? go->GetComponent<BonusAnime>() : Engine::Ref<BonusAnime>());
    };
    // Reported once here, outside the loop, instead of once for each heart.
    if (!_prefBonus) Sys::Debug::LogError("ClickerView: no bonus heart template");
    for (std::int32_t i = 0; i < LmrConst::BonusMaxNum; ++i) add(_prefBonus);
    if (!_prefFluffyAds) Sys::Debug::LogError("ClickerView: no ad balloon template");
    add(_prefFluffyAds);

    // Must come before SetEventPoint, which ignores points while the event is off.
    SetActiveEventPoint(isEventDuring);
    SetEventPoint(eventPoint);
    HideBonusAll();
    // Creates the banners hidden and in their table colour, so later calls for these ids only have
    // to change text and visibility.
    for (const auto& [id, info] : PowerUpConst::PowerUpMaster()) ShowPowerUp(id, false, 0, "", info.ColorType);
    BindEvents();
}

// Needs the filled lists, since it subscribes to the objects themselves. Each handler tests its
// reference to the view before use, and AddTo ties the subscription to the view's life.
void ClickerView::BindEvents() {
    const Engine::Ref<ClickerView> self(this);
    for (std::size_t i = 0; i < _evtBonus.size(); ++i) {
        if (!_evtBonus[i]) continue;
        const auto index = static_cast<std::int32_t>(i);
        _evtBonus[i]
            ->OnTouchPressAsObservable()
            .Subscribe([self, index](const Vector2& position) {
                if (self) self->OnHit(index, position);
            })
            .AddTo(this);
    }
    if (_evtTapArea) {
        _evtTapArea->OnTouchBeginAsObservable()
            .Subscribe([self](const Vector2&) {
                // The exact comparison works because Pulse clamps the scale to precisely 1 at the
                // end. A tap during a running pulse does not restart it.
                if (self && self->_sclTapIcon == 1) self->_sclTapIcon = PulseScale;
            })
            .AddTo(this);
    }
    if (_btnFever) {
        _btnFever->OnClickAsObservable()
            .Subscribe([self](const Rx::Unit&) {
                // Hides the effect at the click itself, without waiting for the next
                // SetFeverGageAnime.
                if (self && self->_objFullEffect) self->_objFullEffect->SetActive(false);
            })
            .AddTo(this);
    }
}

void ClickerView::OnHit(std::int32_t index, Vector2 position) {
    if (index < 0 || static_cast<std::size_t>(index) >= _lastHits.size()) return;
    // A fresh press delivers enter and then down in the same frame for the same pointer: one hit.
    const Engine::Ref<SpriteEvent>& evt = _evtBonus[static_cast<std::size_t>(index)];
    // -1 stands for a press without event data, so such presses are also reduced to one per frame.
    const int pointer = evt && evt->EventData ? evt->EventData->pointerId : -1;
    const int frame = Engine::Time::FrameCount();
    LastHit& last = _lastHits[static_cast<std::size_t>(index)];
    // Both values must match. In frame 100, pointer 0 entering counts and its down is dropped, but
    // pointer 1 pressing the same heart afterwards in that frame counts again.
    if (last.frame == frame && last.pointerId == pointer) return;
    last = {pointer, frame};
    if (index == FluffyAdsIndex) _subTapFluffyAds.OnNext({FluffyAdsIndex, position});
    else _subTapBonus.OnNext({index, position});
}

// ---- Counters -------------------------------------------------------------------------------------------------

void ClickerView::SetStock(double stock) {
    if (_txtStock) _txtStock->SetText(DoubleExtensions::ToReadableString(stock));
}

void ClickerView::SetDiff(double diff) {
    if (diff == 0) {
        // Alpha doubles as the fade timer: zero stops the fade in Update, so the old text can stay
        // in the label unseen.
        _colDiff.a = 0;
        if (_txtDiff) _txtDiff->SetColor(_colDiff);
        return;
    }
    if (_sclStokIcon == 1) _sclStokIcon = PulseScale;
    // The sign is added by hand and the number formatted from its absolute value, so -1500 becomes
    // a minus followed by the readable form of 1500.
    if (_txtDiff) _txtDiff->SetText((diff > 0 ? "+" : "-") + DoubleExtensions::ToReadableString(std::fabs(diff)));
    // Update takes the frame time off this, so the change fades out over one second; a new change
    // starts the second again.
    _colDiff.a = 1;
    if (_txtDiff) _txtDiff->SetColor(_colDiff);
}

void ClickerView::SetPower(double power) {
    if (_txtPower) _txtPower->SetText(DoubleExtensions::ToReadableString(power));
}

void ClickerView::SetAutoPow(double autoPow) {
    if (_txtAutoPow) _txtAutoPow->SetText(DoubleExtensions::ToReadableString(autoPow));
}

void ClickerView::SetAutoCharge(float fill) {
    if (_imgAutoFill) _imgAutoFill->SetFillAmount(fill);
}

void ClickerView::SetActiveEventPoint(bool isActive) {
    _isEventDuring = isActive;
    if (_eventPointContainer) _eventPointContainer->SetActive(isActive);
}

void ClickerView::SetEventPoint(std::int32_t point) {
    // Points that arrive while the event is off are dropped, not kept, so they must be set again
    // after it is switched on.
    if (!_isEventDuring) return;
    // The icon pulses on each call, even if the number is unchanged, but not while a pulse is
    // still running.
    if (_sclEventIcon == 1) _sclEventIcon = PulseScale;
    if (_txtEventPoint) _txtEventPoint->SetText(std::to_string(point));
}

// ---- Fever gauge ----------------------------------------------------------------------------------------------

void ClickerView::SetFeverGage(float value, bool /*isAnime*/) {
    const std::int32_t max = LmrUtils::MaxFeverGage();
    // Without a maximum (no master data yet) the gauge shows empty.
    float ratio = max > 0 ? value / static_cast<float>(max) : 0.0f;
    // Catches a value that is itself not a number or infinite, which would otherwise end up in the
    // mask position and the fill.
    if (!std::isfinite(ratio)) ratio = 0;
    // The mask's offset to the left of its full position: an empty gauge gives -FeverGageW, a
    // quarter gives -0.75 * FeverGageW and a full one 0. Update slides the mask there, whereas the
    // circle's fill below jumps at once.
    _go2FeverGage = {FeverGageW * ratio - FeverGageW, 0, 0};
    // Until a first value has set the target, MoveFeverGage leaves the mask where the scene put
    // it.
    _hasFeverTarget = true;
    // The limits are exclusive: a value equal to a level still shows the face below it.
    const std::int32_t face = value > static_cast<float>(LmrUtils::FeverGageLv2())   ? 2
                              : value > static_cast<float>(LmrUtils::FeverGageLv1()) ? 1
                                                                                      : 0;
    SetFaceSprite(_imgFace, face);
    if (_imgCircleGage) _imgCircleGage->SetFillAmount(ratio);
    // Exact equality, so the caller must deliver a full gauge as precisely the maximum for the
    // button to react.
    if (_btnFever) _btnFever->SetInteractable(value == static_cast<float>(max));
}

void ClickerView::SetFeverGageAnime(LmrConst::FeverState state) {
    const bool pulse = state == LmrConst::FeverState::Max || state == LmrConst::FeverState::Run;
    if (_objFullEffect) _objFullEffect->SetActive(state == LmrConst::FeverState::Max);
    // Update stops writing the scale once the pulse is off, so without this reset the button and
    // glow could stay enlarged at whatever size the last frame gave them.
    if (!pulse) {
        if (_btnFever) SetScale(_btnFever->GetGameObject(), 1);
        if (_imgFeverGlow) SetScale(_imgFeverGlow->GetGameObject(), 1);
    }
    _isFeverIconAnime = pulse;
}

void ClickerView::MoveFeverGage(float dt) {
    if (!_hasFeverTarget || !_mskFeverGage) return;
    Engine::Transform& mask = _mskFeverGage->GetTransform();
    // Only the mask is tested for arrival, and the bar stops with it. The bar therefore has to
    // start at the mirrored position to arrive in the same frame.
    if (mask.LocalPosition() == _go2FeverGage) return;
    const float step = _go2Speed * dt;
    mask.SetLocalPosition(Vector3::MoveTowards(mask.LocalPosition(), _go2FeverGage, step));
    if (_imgFeverGage) {
        // The bar's target is the negative of the mask's: with the mask heading for -30 the bar
        // heads for +30, at the same speed in the opposite direction.
        Engine::Transform& bar = _imgFeverGage->GetTransform();
        bar.SetLocalPosition(Vector3::MoveTowards(bar.LocalPosition(), -_go2FeverGage, step));
    }
}

// ---- Bonus hearts and the balloon -----------------------------------------------------------------------------

void ClickerView::ShowBonus(std::int32_t slot, bool isShow) {
    // The size test also covers a call before Initialize, when the lists are still empty. A heart
    // whose template was missing passes this test and is skipped silently below.
    if (!IsHeartSlot(slot) || static_cast<std::size_t>(slot) >= _evtBonus.size()) {
        Sys::Debug::LogError("ClickerView.ShowBonus: no heart in slot " + std::to_string(slot));
        return;
    }
    if (const auto& evt = _evtBonus[static_cast<std::size_t>(slot)]) evt->GetGameObject().SetActive(isShow);
}

void ClickerView::SetBonusPos(std::int32_t slot, std::int32_t lv, Vector2 pos) {
    if (!IsHeartSlot(slot) || static_cast<std::size_t>(slot) >= _anmBonus.size()) {
        Sys::Debug::LogError("ClickerView.SetBonusPos: no heart in slot " + std::to_string(slot));
        return;
    }
    if (const auto& anime = _anmBonus[static_cast<std::size_t>(slot)]) {
        anime->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
        // The scale grows by a quarter per level from 0.4: level 0 gives 0.4, level 2 gives 0.9.
        anime->_baseScale = static_cast<float>(lv) * 0.25f + 0.4f;
    }
}

// There is one balloon, so the slot is ignored. Unlike ShowBonus, a call before Initialize does
// nothing and logs nothing.
void ClickerView::ShowFluffyAds(std::int32_t /*slot*/, bool isShow) {
    if (static_cast<std::size_t>(FluffyAdsIndex) >= _evtBonus.size()) return;
    if (const auto& evt = _evtBonus[FluffyAdsIndex]) evt->GetGameObject().SetActive(isShow);
}

void ClickerView::SetFluffyAdsPos(std::int32_t /*slot*/, std::int32_t lv, Vector2 pos) {
    if (static_cast<std::size_t>(FluffyAdsIndex) >= _anmBonus.size()) return;
    if (const auto& anime = _anmBonus[FluffyAdsIndex]) {
        anime->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
        anime->_baseScale = static_cast<float>(lv) * 0.25f + 0.4f;
    }
}

Tasks::Task<void> ClickerView::ItemFluffyAds(std::int32_t itemId) {
    const Engine::Ref<ClickerView> self(this);
    // Numbers the requests so that the latest wins: if request 1 loads slowly and request 2 starts
    // meanwhile, request 1 finds the counter at 2 and leaves without touching the icon.
    const std::uint64_t request = ++_fluffyAdsIconRequest;
    Engine::SpritePtr sprite;
    try {
        if (itemId == ItemHeart) {
            const std::shared_ptr<Engine::ResourceRequest> load = BuiltinResources::LoadAsync<Engine::Sprite>(BonusSpritePath);
            co_await RoutineAsyncExtensions::GetAwaiter(load);
            // Rethrown so that a failed resource load ends in the same handler as a failed item
            // icon.
            if (std::exception_ptr error = load->Error()) std::rethrow_exception(error);
            sprite = std::dynamic_pointer_cast<Engine::Sprite>(load->GetAsset());
        } else if (const Engine::Ref<SpriteManager> sprites = SpriteManager::Instance()) {
            Tasks::Task<Engine::SpritePtr> icon = sprites->GetCostIcon(itemId);
            sprite = co_await icon;
        }
    } catch (const std::exception& e) {
        Sys::Debug::LogError("ClickerView.ItemFluffyAds: the icon of item " + std::to_string(itemId) +
                             " could not be loaded: " + e.what());
        // The empty sprite is still applied below, so a failed load clears the icon instead of
        // leaving the previous item's picture on the balloon.
        sprite = nullptr;
    }
    // The view may have gone, or a later item asked for, while the icon loaded.
    if (!self || request != _fluffyAdsIconRequest) co_return;
    if (static_cast<std::size_t>(FluffyAdsIndex) >= _evtBonus.size() || !_evtBonus[FluffyAdsIndex]) co_return;
    Engine::Transform* child = _evtBonus[FluffyAdsIndex]->GetTransform().Find(FluffyAdsIconName);
    if (!child) co_return;
    Vector3 scale{1, 1, 0};
    Vector3 position{0, 0, 0.2f};
    if (itemId == ItemHeart) {
        scale = {0.7f, 0.7f, 0};
        position = {0, -0.05f, 0.2f};
    } else if (itemId == ItemGachaTicket) {
        scale = {0.6f, 0.6f, 0.2f};
    }
    // Set only after loading, together with the sprite, so the old picture is not resized while
    // the new one is on its way.
    child->SetLocalScale(scale);
    child->SetLocalPosition(position);
    if (auto renderer = child->GetGameObject().GetComponent<Engine::SpriteRenderer>()) renderer->SetSprite(sprite);
}

void ClickerView::HideBonusAll() {
    // Covers the heart slots only; the balloon keeps its state and is switched through
    // ShowFluffyAds.
    for (std::int32_t slot = 0; slot < LmrConst::BonusMaxNum; ++slot) ShowBonus(slot, false);
}

// ---- Banners and flying hearts --------------------------------------------------------------------------------

void ClickerView::ShowPowerUp(std::int32_t id, bool isShow, std::int32_t sec, std::string text, std::int32_t colorType) {
    auto it = _powerUpTexts.find(id);
    if (it == _powerUpTexts.end()) {
        // The colour matters only when a banner is created. For an existing id, colorType is
        // neither checked nor applied.
        if (colorType < 0 || static_cast<std::size_t>(colorType) >= PowerUpConst::PowerUpColors.size()) {
            Sys::Debug::LogError("ClickerView.ShowPowerUp: no banner for power-up " + std::to_string(id) +
                                 " and no banner colour " + std::to_string(colorType));
            return;
        }
        if (!_prefPowerUpText) {
            Sys::Debug::LogError("ClickerView.ShowPowerUp: no banner template");
            return;
        }
        const Engine::Ref<Engine::GameObject> go = Engine::Instantiate(_prefPowerUpText, _powerUpTextParent.Get());
        const Engine::Ref<PowerUpText> banner = go->GetComponent<PowerUpText>();
        if (banner) banner->SetColor(PowerUpConst::PowerUpColors[static_cast<std::size_t>(colorType)]);
        // Stored even if the template has no PowerUpText, so later calls for this id find the
        // empty entry and do not create another object.
        it = _powerUpTexts.emplace(id, banner).first;
    }
    if (it->second) it->second->Set(isShow, sec, std::move(text));
}

// Only looks up: an unknown id gives an empty reference and creates no banner.
Engine::Ref<PowerUpText> ClickerView::PowerUpBanner(std::int32_t id) const {
    auto it = _powerUpTexts.find(id);
    return it == _powerUpTexts.end() ? Engine::Ref<PowerUpText>() : it->second;
}

void ClickerView::AddHurro(Vector3 worldPos) {
    Engine::Ref<BattleHurro> hurro;
    // Reuses a heart whose object is inactive, so the list grows only to the largest number in
    // flight at once. This relies on a heart being deactivated when its flight ends.
    for (const auto& h : _hurros)
        if (h && !h->GetGameObject().ActiveSelf()) {
            hurro = h;
            break;
        }
    if (!hurro) {
        if (!_prefHurro) {
            Sys::Debug::LogError("ClickerView.AddHurro: no flying heart template");
            return;
        }
        const Engine::Ref<Engine::GameObject> go = Engine::Instantiate(_prefHurro, _objBonusParent.Get());
        hurro = go->GetComponent<BattleHurro>();
        if (!hurro) return;
        _hurros.push_back(hurro);
    }
    // Worked out for each heart, so it follows the current layout. Without a face image the heart
    // flies to the world origin.
    const Vector3 target = _imgBattleFace ? AnchorPoint(Engine::Ref<Engine::RectTransform>(&_imgBattleFace->GetRectTransform()))
                                          : Vector3{};
    hurro->Set(worldPos.XY(), target.XY());
}

// ---- Battle -------------------------------------------------------------------------------------------------

void ClickerView::SetBattleGage(std::int32_t battleLv, double gage) {
    if (_txtBattleLv) _txtBattleLv->SetText(Sys::Format(BattleConst::FormatBattleLv, battleLv));
    SetBattleGage(gage);
}

void ClickerView::SetBattleGage(double gage) {
    const double max = MaxBattleGage();
    // Shows what is left, not what is reached: a gauge of 300 out of 1000 shows 700.
    if (_txtBattleRest) _txtBattleRest->SetText(DoubleExtensions::ToReadableString(max - gage));
    const std::int32_t face = gage > max * static_cast<double>(BattleStage2)   ? 2
                              : gage > max * static_cast<double>(BattleStage1) ? 1
                                                                                : 0;
    // A win face chosen by ChangeFace outranks the gauge stage, so gauge updates after the win do
    // not overwrite it until InitBattleGage clears it.
    SetFaceSprite(_imgBattleFace, _lastFace != 0 ? _lastFace : face);
    double fill = gage / max;
    // Zero divided by a zero maximum is not a number; the gauge is then shown empty.
    if (std::isnan(fill)) fill = 0;
    if (_imgBattleGage) _imgBattleGage->SetFillAmount(static_cast<float>(fill));
}

void ClickerView::SetBattleState(BattleConst::BattleState state) {
    using State = BattleConst::BattleState;
    // Compared before _battleState is overwritten, so repeating ResultWin does not pick another
    // message and face.
    const bool enteringWin = state == State::ResultWin && _battleState != State::ResultWin;
    _battleState = state;
    // The fever gauge and the battle gauge exclude each other: one of them is shown in each state.
    if (_objFeverGage) _objFeverGage->SetActive(state == State::None);
    if (_objBattleGage) _objBattleGage->SetActive(state != State::None);
    if (_objBalloon) _objBalloon->SetActive(state == State::ResultWin);
    if (enteringWin) ChangeFace();
}

void ClickerView::SetBattleSec(float sec) {
    // Held at zero so that a frame running past the end does not show a negative time.
    if (_txtBattleSec) _txtBattleSec->SetText(Sys::Format(BattleConst::FormatBattleSec, std::max(0.0f, sec)));
}

void ClickerView::ChangeFace() {
    const auto n = static_cast<std::int32_t>(BattleConst::MsgBattleWin.size());
    // The step is at least 1 and less than a full round, so the same message does not come twice
    // in a row. With six messages, a step of 3 from index 4 gives 7 % 6 = 1.
    _lastMsg = (_lastMsg + Utils::Random(1, n - 2)) % n;
    std::string message(BattleConst::MsgBattleWin[static_cast<std::size_t>(_lastMsg)]);
    // The messages mark their line breaks with a caret.
    std::replace(message.begin(), message.end(), '^', '\n');
    if (_txtBalloon) _txtBalloon->SetText(std::move(message));
    // Alternates between 3 and 4, starting with 3 after a reset. Being non-zero, it also holds the
    // face in SetBattleGage.
    _lastFace = _lastFace == 3 ? 4 : 3;
    SetFaceSprite(_imgBattleFace, _lastFace);
}

void ClickerView::InitBattleGage(std::int32_t battleLv) {
    // Must be cleared before SetBattleGage runs, or the win face of the last battle would stay on
    // the new gauge.
    _lastFace = 0;
    _lastMsg = 0;
    SetBattleGage(battleLv, 0);
}

void ClickerView::ClearScreenEvent() {
    // Afterwards ScreenEventData returns null until the tap area holds event data again.
    if (_evtTapArea) _evtTapArea->EventData.reset();
}

void ClickerView::SetFaceSprite(const Engine::Ref<Engine::UI::Image>& image, std::int32_t index) const {
    // An index without a sprite leaves the present face in place. 0 to 2 are the gauge stages, 3
    // and 4 the win faces.
    if (!image || index < 0 || static_cast<std::size_t>(index) >= _sprFaces.size()) return;
    image->SetSprite(_sprFaces[static_cast<std::size_t>(index)]);
}

// ---- Queries --------------------------------------------------------------------------------------------------

Vector3 ClickerView::AnchorPoint(const Engine::Ref<Engine::RectTransform>& anchor) {
    // Without an anchor the result is the world origin, to which the callers below still add their
    // offsets.
    if (!anchor) return {};
    // The camera canvas follows the screen and its camera when the layout is brought up to date.
    Engine::Canvas::ForceUpdateCanvases();
    return anchor->WorldPoint(anchor->Pivot());
}

Vector3 ClickerView::PosPowerNum() const {
    const Vector3 p = AnchorPoint(_rctDorsen);
    // Half a unit above the anchor; the fixed z of -1 replaces the anchor's own depth, as in the
    // two methods below.
    return {p.x, p.y + 0.5f, -1};
}

Vector3 ClickerView::PosWaveHeart() const {
    const Vector3 p = AnchorPoint(_rctStock);
    return {p.x, p.y, -1};
}

Vector3 ClickerView::PosAutoAdd() const {
    const Vector3 p = AnchorPoint(_rctAuto);
    return {p.x, p.y, -1};
}

// Read from the save data on each call, so the stage limits follow a changed maximum without being
// updated.
double ClickerView::MaxBattleGage() { return RuntimeData::Instance().LocalSaveData.LocalPlayData().BattleGageMax; }
double ClickerView::BattleGageLv1() { return MaxBattleGage() * static_cast<double>(BattleStage1); }
double ClickerView::BattleGageLv2() { return MaxBattleGage() * static_cast<double>(BattleStage2); }

std::shared_ptr<Engine::PointerEventData> ClickerView::ScreenEventData() const {
    // Null has two causes, no tap area or no stored event, and callers must expect it.
    return _evtTapArea ? _evtTapArea->EventData : nullptr;
}

Rx::Observable<Vector2> ClickerView::OnTapScreen() const {
    // A new subject that nobody fires, so callers can subscribe without checking whether the tap
    // area exists.
    if (!_evtTapArea) return Rx::Subject<Vector2>();
    return _evtTapArea->OnTouchBeginAsObservable();
}

Rx::Observable<Rx::Unit> ClickerView::OnFeverClick() const {
    if (!_btnFever) return Rx::Subject<Rx::Unit>();
    return _btnFever->OnClickAsObservable();
}

// ---- Every frame ----------------------------------------------------------------------------------------------

void ClickerView::Pulse(float& scale, const Engine::Ref<Engine::UI::Image>& icon, float dt) {
    if (scale <= 1) return;
    // Clamping makes the scale end at exactly 1, which the setters test before starting a pulse.
    // The last step still writes that 1 to the icon, so it does not stay slightly enlarged.
    scale = std::max(1.0f, scale - dt);
    if (icon) SetScale(icon->GetGameObject(), scale);
}

void ClickerView::Update() {
    Orvane::ViewBase<>::Update();
    const float dt = Engine::Time::DeltaTime();
    if (_colDiff.a > 0) {
        _colDiff.a = std::max(0.0f, _colDiff.a - dt);
        if (_txtDiff) _txtDiff->SetColor(_colDiff);
    }
    Pulse(_sclStokIcon, _imgStockIcon, dt);
    Pulse(_sclTapIcon, _imgTapIcon, dt);
    Pulse(_sclEventIcon, _imgEventIcon, dt);
    MoveFeverGage(dt);
    if (_isFeverIconAnime) {
        // The lower half of the sine is cut off at 1, so the button swells to at most 1.05 and
        // then rests: about 0.31 seconds each, from a period of 2 * pi / 10 seconds.
        const float s = std::max(1.0f, 1 + 0.05f * std::sin(10 * Engine::Time::GameTime()));
        if (_btnFever) SetScale(_btnFever->GetGameObject(), s);
        if (_imgFeverGlow) SetScale(_imgFeverGlow->GetGameObject(), s);
    }
}
