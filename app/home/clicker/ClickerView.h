#pragma once
// The tapping game's view on the home screen: the heart stock with its change text, the tap power and the
// automatic income, the fever gauge with its face and fever button, the event points, the fever battle's gauge,
// face, timer and speech balloon, the power-up banners, the 64 bonus hearts and the ad balloon, the flying
// hearts of the battle, and the tap area behind them. It shows what the tapping presenter tells it, reports taps
// through its streams and runs its own per-frame animations (the change text's fade, the icon pulses, the
// sliding fever bar, the fever button's pulse). It holds no game rules.
//
// Hits: each bonus heart and the balloon report one hit for a fresh press on them and one for a pointer that
// slides onto them, so a finger swept across the screen hits every heart it crosses once. (A fresh touch
// delivers enter and then down to the touch area; the two are one hit.) The hearts and the balloon lie in front
// of the tap area, so a press on one of them is its hit alone. Nothing is created per tap: the hearts and the
// balloon are made once at start-up, flying hearts are pooled and banners are made once per power-up id.
//
// The scene objects are made by Build (ClickerViewLayout.cpp) and set in the fields below.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonButton.h"
#include "app/common/ui/SpriteEvent.h"
#include "app/home/clicker/BattleConst.h"
#include "app/home/clicker/BattleHurro.h"
#include "app/home/clicker/BonusAnime.h"
#include "app/home/clicker/PowerUpText.h"
#include "framework/ViewBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class ClickerView : public Orvane::ViewBase<> {
public:
    // Width of the fever gauge bar in local units.
    static inline float FeverGageW = 268;
    // The ad balloon's index in the lists of touch areas and animators (after the 64 hearts).
    static constexpr std::int32_t FluffyAdsIndex = LmrConst::BonusMaxNum;
    // Items whose balloon icon has its own size: the hearts (built-in picture) and the gacha ticket.
    static constexpr std::int32_t ItemHeart = 10001;
    static constexpr std::int32_t ItemGachaTicket = 12001;
    static constexpr const char* BonusSpritePath = "Sprites/bonus";
    static constexpr const char* FluffyAdsIconName = "preFluffyAdsIcon";

    // A hit on a bonus heart or the balloon: its slot (64 for the balloon) and the screen point.
    struct BonusTap {
        std::int32_t Slot = 0;
        Engine::Vector2 Position;
    };

    // The view's templates: a bonus heart, the ad balloon, a flying heart and a power-up banner.
    static constexpr const char* BonusTemplatePath = "Prefabs/Clicker/prefBonus";
    static constexpr const char* FluffyAdsTemplatePath = "Prefabs/Clicker/prefFluffyAds";
    static constexpr const char* HurroTemplatePath = "Prefabs/Clicker/prefHurro";
    static constexpr const char* PowerUpTextTemplatePath = "Prefabs/Clicker/prefPowerUpText";
    // Registers the four templates, and a placeholder picture at BonusSpritePath when the built-in resources
    // have none (ClickerViewLayout.cpp).
    static void RegisterTemplates();
    // Makes the view's scene objects under the scene root (its canvas on the camera, the bonus parent, the tap
    // area behind the hearts) with the registered templates, and returns the view.
    static Engine::Ref<ClickerView> Build(Engine::GameObject& root, const Engine::Ref<Engine::Camera>& camera);

    // ---- Called by the tapping presenter --------------------------------------------------------------------

    // Start-up (once): the fever button silent, the texts and the gauge, the 64 hearts and the balloon made
    // under the bonus parent (hidden hearts), the event counter, one banner per power-up entry, the own events.
    void Initialize(double stock, double tapPow, std::int32_t feverGage, bool isEventDuring, std::int32_t eventPoint);
    void SetStock(double stock);
    // 0 hides the change text at once; any other value shows its sign and readable amount, pulses the stock
    // icon (unless a pulse runs) and fades out in one second.
    void SetDiff(double diff);
    void SetPower(double power);
    void SetAutoPow(double autoPow);
    void SetAutoCharge(float fill);
    // The second argument is not read.
    void SetFeverGage(float value, bool isAnime = false);
    void SetFeverGageAnime(LmrConst::FeverState state);
    void SetActiveEventPoint(bool isActive);
    void SetEventPoint(std::int32_t point);
    void ShowBonus(std::int32_t slot, bool isShow);
    void SetBonusPos(std::int32_t slot, std::int32_t lv, Engine::Vector2 pos);
    // The slot is not read: the balloon is index 64.
    void ShowFluffyAds(std::int32_t slot, bool isShow);
    void SetFluffyAdsPos(std::int32_t slot, std::int32_t lv, Engine::Vector2 pos);
    // The balloon's icon, loaded asynchronously (the latest call wins); an icon that cannot be loaded shows none.
    Tasks::Task<void> ItemFluffyAds(std::int32_t itemId);
    // A banner per id: made at the first call for an id with a colour index of PowerUpConst::PowerUpColors (an
    // id without a banner and a colour index outside the table logs an error and shows nothing).
    void ShowPowerUp(std::int32_t id, bool isShow, std::int32_t sec, std::string text, std::int32_t colorType);
    // One flying heart from the world point to the battle face (pooled).
    void AddHurro(Engine::Vector3 worldPos);
    // Forgets the tap area's held pointer.
    void ClearScreenEvent();
    void SetBattleGage(std::int32_t battleLv, double gage);
    void SetBattleGage(double gage);
    void SetBattleState(BattleConst::BattleState state);
    void SetBattleSec(float sec);
    // The next win message (never the one before) and the win face (3 and 4 alternate).
    void ChangeFace();
    void InitBattleGage(std::int32_t battleLv);
    void HideBonusAll();

    // ---- Queries ----------------------------------------------------------------------------------------------

    // Where the number effects start: above the hero's anchor, in world units.
    Engine::Vector3 PosPowerNum() const;
    Engine::Vector3 PosWaveHeart() const;
    Engine::Vector3 PosAutoAdd() const;
    // BattleGageMax of the local play record, and its 30 % and 61 % stages.
    static double MaxBattleGage();
    static double BattleGageLv1();
    static double BattleGageLv2();
    // The tap area's held pointer (null when none).
    std::shared_ptr<Engine::PointerEventData> ScreenEventData() const;
    // Pointer-down on the tap area (screen points).
    Rx::Observable<Engine::Vector2> OnTapScreen() const;
    Rx::Observable<Rx::Unit> OnFeverClick() const;
    Rx::Observable<BonusTap> OnTapBonus() const { return _subTapBonus; }
    Rx::Observable<BonusTap> OnTapFluffyAds() const { return _subTapFluffyAds; }

    // ---- Seen by tests ----------------------------------------------------------------------------------------

    const std::vector<Engine::Ref<SpriteEvent>>& BonusEvents() const { return _evtBonus; }
    const std::vector<Engine::Ref<BonusAnime>>& BonusAnimes() const { return _anmBonus; }
    const std::vector<Engine::Ref<BattleHurro>>& Hurros() const { return _hurros; }
    Engine::Ref<PowerUpText> PowerUpBanner(std::int32_t id) const;
    std::size_t PowerUpBannerCount() const { return _powerUpTexts.size(); }
    float StockIconScale() const { return _sclStokIcon; }
    float TapIconScale() const { return _sclTapIcon; }
    float EventIconScale() const { return _sclEventIcon; }
    Engine::Vector3 FeverGageTarget() const { return _go2FeverGage; }
    std::int32_t LastFace() const { return _lastFace; }
    std::int32_t LastMsg() const { return _lastMsg; }

    // ---- Authored by the builder ------------------------------------------------------------------------------

    Engine::Ref<SpriteEvent> _evtTapArea;
    Engine::Ref<Engine::GameObject> _objBonusParent;
    std::shared_ptr<const Engine::Prefab> _prefBonus;
    std::shared_ptr<const Engine::Prefab> _prefFluffyAds;
    std::shared_ptr<const Engine::Prefab> _prefHurro;
    Engine::Ref<Engine::UI::Text> _txtStock, _txtDiff, _txtPower, _txtAutoPow, _txtEventPoint;
    Engine::Ref<Engine::UI::Image> _imgStockIcon, _imgTapIcon, _imgEventIcon;
    Engine::Ref<Engine::GameObject> _eventPointContainer;
    Engine::Ref<Engine::UI::Image> _imgAutoFill;
    Engine::Ref<Engine::UI::Mask> _mskFeverGage;
    Engine::Ref<Engine::UI::Image> _imgFeverGage;
    Engine::Ref<Engine::UI::Image> _imgFeverGlow;
    Engine::Ref<CommonButton> _btnFever;
    Engine::Ref<Engine::UI::Image> _imgFace;
    std::vector<Engine::SpritePtr> _sprFaces;
    Engine::Ref<Engine::GameObject> _objFullEffect;
    Engine::Ref<Engine::UI::Image> _imgCircleGage;
    Engine::Ref<Engine::GameObject> _objFeverGage, _objBattleGage, _objBalloon;
    Engine::Ref<Engine::UI::Text> _txtBattleLv, _txtBattleSec, _txtBattleRest, _txtBalloon;
    Engine::Ref<Engine::UI::Image> _imgBattleGage, _imgBattleFace;
    Engine::Ref<Engine::GameObject> _powerUpTextParent;
    std::shared_ptr<const Engine::Prefab> _prefPowerUpText;
    Engine::Ref<Engine::RectTransform> _rctStock, _rctAuto, _rctDorsen;
    // Speed of the fever gauge bar, local units per second.
    float _go2Speed = 600;

protected:
    void Update() override;

private:
    void BindEvents();
    void OnHit(std::int32_t index, Engine::Vector2 position);
    void MoveFeverGage(float dt);
    static void Pulse(float& scale, const Engine::Ref<Engine::UI::Image>& icon, float dt);
    void SetFaceSprite(const Engine::Ref<Engine::UI::Image>& image, std::int32_t index) const;
    static Engine::Vector3 AnchorPoint(const Engine::Ref<Engine::RectTransform>& anchor);

    std::vector<Engine::Ref<SpriteEvent>> _evtBonus;
    std::vector<Engine::Ref<BonusAnime>> _anmBonus;
    std::vector<Engine::Ref<BattleHurro>> _hurros;
    std::map<std::int32_t, Engine::Ref<PowerUpText>> _powerUpTexts;
    Rx::Subject<BonusTap> _subTapBonus;
    Rx::Subject<BonusTap> _subTapFluffyAds;
    // Transparent until the start-up takes the change text's colour: nothing fades before.
    Engine::Color _colDiff{1, 1, 1, 0};
    float _sclStokIcon = 1, _sclTapIcon = 1, _sclEventIcon = 1;
    bool _isFeverIconAnime = false;
    Engine::Vector3 _go2FeverGage;
    bool _hasFeverTarget = false;
    std::int32_t _lastFace = 0;
    std::int32_t _lastMsg = 0;
    bool _isEventDuring = false;
    BattleConst::BattleState _battleState = BattleConst::BattleState::None;
    // Per touch area: the pointer and frame of its last hit, so that the enter and the down of one fresh press
    // are one hit.
    struct LastHit {
        int pointerId = -1;
        int frame = -1;
    };
    std::array<LastHit, LmrConst::BonusMaxNum + 1> _lastHits{};
    // Counts ItemFluffyAds calls: a load that finishes after a later call was made is dropped.
    std::uint64_t _fluffyAdsIconRequest = 0;
};
