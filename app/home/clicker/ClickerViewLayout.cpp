// The tapping view's scene objects and templates, with placeholder pictures drawn in code.
//
// World (the home camera's units): the bonus parent at the origin holds the hearts, the balloon and the flying
// hearts at z 0; the tap area's collider lies behind them at z 1 and covers the whole view, so a press on a heart
// or the balloon is theirs alone. Screen: one camera-mode canvas on the home camera (1080 x 1920 reference), so
// the anchors and the battle face have world positions; its pictures and texts take no pointer (only the fever
// button does), and the taps go through to the colliders.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/common/loaders/BuiltinResources.h"
#include "app/common/state/LmrConst.h"
#include "app/home/clicker/ClickerView.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// ---- Placeholder pictures -------------------------------------------------------------------------------------

using Shape = bool (*)(float x, float y);  // x, y in -1 .. 1, y up

Engine::SpritePtr Picture(const std::string& name, int w, int h, Color color, Shape inside, float worldWidth = 0) {
    std::vector<std::uint8_t> px;
    px.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
            const float fy = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2;
            const bool in = inside(fx, fy);
            px.insert(px.end(), {byte(color.r), byte(color.g), byte(color.b), in ? byte(color.a) : std::uint8_t{0}});
        }
    auto sprite = Engine::Sprite::FromPixels(name, w, h, std::move(px));
    if (worldWidth > 0) sprite->SetPixelsPerUnit(static_cast<float>(w) / worldWidth);
    return sprite;
}

bool Heart(float x, float y) {
    const float hx = x * 1.25f, hy = y * 1.3f + 0.2f;
    const float a = hx * hx + hy * hy - 1;
    return a * a * a - hx * hx * hy * hy * hy <= 0;
}
bool Disc(float x, float y) { return x * x + y * y <= 1; }
bool Ring(float x, float y) {
    const float d = x * x + y * y;
    return d <= 1 && d >= 0.62f;
}
bool Balloon(float x, float y) {
    if (y < -0.78f) return std::fabs(x) < 0.08f;  // the string's knot
    const float ey = (y - 0.12f) / 0.88f;
    return x * x / 0.8f + ey * ey <= 1;
}

constexpr Color HeartPink = Color::FromBytes(247, 114, 149);
constexpr Color FeverPink = Color::FromBytes(245, 115, 157);
constexpr Color GaugeBack = Color::FromBytes(90, 70, 80, 200);
constexpr Color Cream = Color::FromBytes(255, 246, 228);
constexpr Color TextBrown = LmrConst::ColorFontNormal;
constexpr Color DiffPink = Color::FromBytes(214, 50, 104);

Engine::SpritePtr HeartSprite(float worldWidth) { return Picture("heart", 32, 32, Color::White(), Heart, worldWidth); }

// ---- Canvas helpers -------------------------------------------------------------------------------------------

// A fixed-size rectangle centred at the anchor point of its parent, moved by x, y.
UI::Place At(Vector2 anchor, float w, float h, float x = 0, float y = 0) {
    UI::Place p;
    p.anchorMin = p.anchorMax = anchor;
    p.pivot = {0.5f, 0.5f};
    p.position = {x, y};
    p.size = {w, h};
    return p;
}

constexpr Vector2 Top{0.5f, 1};
constexpr Vector2 Bottom{0.5f, 0};
constexpr Vector2 Middle{0.5f, 0.5f};

// Pictures and texts of the view take no pointer: taps reach the hearts and the tap area behind the canvas.
Engine::Ref<UI::Image> Image(UI::Parent parent, const std::string& name, const UI::Place& place, Color color,
                             Engine::SpritePtr sprite = nullptr) {
    auto image = UI::MakeImage(parent, name, place, color, std::move(sprite));
    image->SetRaycastTarget(false);
    return image;
}
Engine::Ref<UI::Text> Label(UI::Parent parent, const std::string& name, const UI::Place& place, const std::string& text,
                            int size, Color color = TextBrown, UI::TextAnchor alignment = UI::TextAnchor::MiddleCenter) {
    auto label = UI::MakeText(parent, name, place, text, size, color, alignment);
    label->SetRaycastTarget(false);
    return label;
}
Engine::Ref<UI::Image> Filled(UI::Parent parent, const std::string& name, const UI::Place& place, Color color,
                              Engine::SpritePtr sprite, UI::Image::FillMethod method, int origin) {
    auto image = Image(parent, name, place, color, std::move(sprite));
    image->SetType(UI::Image::Type::Filled);
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillAmount(0);
    return image;
}

// ---- Templates ------------------------------------------------------------------------------------------------

// World sizes of the placeholders at scale 1 (a heart's base scale is its level x 0.25 + 0.4).
constexpr float HeartSize = 0.6f;
constexpr float BalloonWidth = 0.6f, BalloonHeight = 0.7f;
constexpr float HurroSize = 0.3f;

void BuildBonus(Engine::GameObject& root) {
    auto renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(HeartSprite(HeartSize));
    renderer->SetColor(HeartPink);
    renderer->SetSortingOrder(2);
    root.AddComponent<Engine::BoxCollider2D>()->SetSize({HeartSize, HeartSize});
    root.AddComponent<SpriteEvent>();
    root.AddComponent<BonusAnime>();
}

void BuildFluffyAds(Engine::GameObject& root) {
    auto renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(Picture("fluffy_ads", 40, 48, Color::White(), Balloon, BalloonWidth));
    renderer->SetColor(Color::FromBytes(150, 205, 250));
    renderer->SetSortingOrder(2);
    root.AddComponent<Engine::BoxCollider2D>()->SetSize({BalloonWidth, BalloonHeight});
    root.AddComponent<SpriteEvent>();
    root.AddComponent<BonusAnime>();
    // The reward's icon, in front of the balloon by its sorting order.
    auto icon = Engine::GameObject::Create(ClickerView::FluffyAdsIconName, &root);
    icon->GetTransform().SetLocalPosition({0, 0, 0.2f});
    icon->AddComponent<Engine::SpriteRenderer>()->SetSortingOrder(3);
    // Hidden until the tapping model shows it.
    root.SetActive(false);
}

void BuildHurro(Engine::GameObject& root) {
    auto renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(HeartSprite(HurroSize));
    renderer->SetColor(Color::FromBytes(255, 90, 130));
    renderer->SetSortingOrder(4);
    root.AddComponent<BattleHurro>();
}

void BuildPowerUpText(Engine::GameObject& root) {
    auto rect = root.AddComponent<Engine::RectTransform>();
    At({0, 1}, PowerUpText::BannerW, 56).ApplyTo(*rect);
    auto banner = root.AddComponent<PowerUpText>();
    auto offset = UI::MakeRect(root, "Offset", UI::Place::Fill());
    banner->_objOffset = offset->GameObjectRef();
    banner->_imgBase = Image(offset, "Base", UI::Place::Fill(), Color::White());
    banner->_txtPowerUp = Label(offset, "Text", UI::Place::Fill(6), "", 24, Color::White());
}

// The bonus picture of the balloon's heart reward, when the built-in resources hold none.
void RegisterBonusPicture() {
    if (BuiltinResources::LoadSprite(ClickerView::BonusSpritePath)) return;
    Engine::Resources::RegisterAsset(ClickerView::BonusSpritePath, [] {
        return std::shared_ptr<Engine::Asset>(Picture("bonus", 64, 64, HeartPink, Heart, 0.64f));
    });
}

}  // namespace

void ClickerView::RegisterTemplates() {
    Engine::Resources::RegisterTemplate(BonusTemplatePath, BuildBonus);
    Engine::Resources::RegisterTemplate(FluffyAdsTemplatePath, BuildFluffyAds);
    Engine::Resources::RegisterTemplate(HurroTemplatePath, BuildHurro);
    Engine::Resources::RegisterTemplate(PowerUpTextTemplatePath, BuildPowerUpText);
    RegisterBonusPicture();
}

Engine::Ref<ClickerView> ClickerView::Build(Engine::GameObject& root, const Engine::Ref<Engine::Camera>& camera) {
    // ---- World: the bonus parent and the tap area behind it.
    auto bonusParent = Engine::GameObject::Create("BonusParent", &root);
    auto tapArea = Engine::GameObject::Create("TapArea", &root);
    tapArea->GetTransform().SetLocalPosition({0, 0, 1});
    tapArea->AddComponent<Engine::BoxCollider2D>()->SetSize({40, 40});
    auto evtTapArea = tapArea->AddComponent<SpriteEvent>();

    // ---- Screen: the canvas on the home camera.
    auto canvas = UI::MakeCanvas("ClickerCanvas", 0, &root);
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(9);
    auto scaler = canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1);
    auto view = canvas->GetGameObject().AddComponent<ClickerView>();
    view->_objBonusParent = bonusParent;
    view->_evtTapArea = evtTapArea;
    view->_prefBonus = Engine::Resources::LoadTemplate(BonusTemplatePath);
    view->_prefFluffyAds = Engine::Resources::LoadTemplate(FluffyAdsTemplatePath);
    view->_prefHurro = Engine::Resources::LoadTemplate(HurroTemplatePath);
    view->_prefPowerUpText = Engine::Resources::LoadTemplate(PowerUpTextTemplatePath);
    const auto disc = Picture("disc", 64, 64, Color::White(), Disc);
    const auto ring = Picture("ring", 64, 64, Color::White(), Ring);
    const auto heart = HeartSprite(0);

    // Faces: 0 calm, 1 above 30 %, 2 above 61 %, 3 and 4 after a battle win.
    for (const char* face : {"calm", "smile", "joy", "win1", "win2"})
        view->_sprFaces.push_back(std::make_shared<Engine::Sprite>(face, 128, 128));

    // ---- Stock, change, tap power, automatic income, event points.
    view->_rctStock = UI::MakeRect(canvas, "Stock", At(Top, 760, 130, 0, -110));
    view->_imgStockIcon = Image(view->_rctStock, "StockIcon", At({0, 0.5f}, 110, 110, 60, 0), HeartPink, heart);
    view->_txtStock = Label(view->_rctStock, "TxtStock", At(Middle, 600, 130, 60, 0), "0", 88);
    view->_txtDiff = Label(canvas, "TxtDiff", At(Top, 600, 64, 0, -205), "", 52, DiffPink);

    auto power = UI::MakeRect(canvas, "Power", At(Top, 440, 80, -280, -290));
    view->_imgTapIcon = Image(power, "TapIcon", At({0, 0.5f}, 70, 70, 45, 0), FeverPink, disc);
    Label(power, "Label", At({0, 0.5f}, 120, 40, 45, 0), "TAP", 22, Color::White());
    view->_txtPower = Label(power, "TxtPower", At(Middle, 320, 70, 50, 0), "0", 48);

    view->_rctAuto = UI::MakeRect(canvas, "Auto", At(Top, 440, 80, 280, -290));
    Image(view->_rctAuto, "AutoRing", At({0, 0.5f}, 70, 70, 45, 0), GaugeBack, ring);
    view->_imgAutoFill = Filled(view->_rctAuto, "AutoFill", At({0, 0.5f}, 70, 70, 45, 0), Color::FromBytes(255, 159, 32),
                                ring, UI::Image::FillMethod::Radial360, 2);
    view->_txtAutoPow = Label(view->_rctAuto, "TxtAutoPow", At(Middle, 320, 70, 50, 0), "0", 48);

    auto event = UI::MakeRect(canvas, "EventPoint", At(Top, 440, 70, -280, -380));
    view->_eventPointContainer = event->GameObjectRef();
    view->_imgEventIcon = Image(event, "EventIcon", At({0, 0.5f}, 60, 60, 40, 0), Color::FromBytes(120, 180, 255), disc);
    view->_txtEventPoint = Label(event, "TxtEventPoint", At(Middle, 320, 60, 50, 0), "0", 40);
    event->GetGameObject().SetActive(false);

    // ---- Power-up banners, stacked down the left edge.
    auto banners = UI::MakeRect(canvas, "PowerUpTexts", UI::Place::Anchored({0, 1}, 300, 560, 0, -450));
    auto stack = banners->GetGameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    stack->SetSpacing(10);
    view->_powerUpTextParent = banners->GameObjectRef();

    // ---- Hero anchor: where the number effects start.
    view->_rctDorsen = UI::MakeRect(canvas, "Dorsen", At(Middle, 200, 300, 0, -150));

    // ---- Fever gauge: face, sliding bar, circular gauge around the fever button.
    auto fever = UI::MakeRect(canvas, "FeverGage", At(Bottom, 1000, 240, 0, 330));
    view->_objFeverGage = fever->GameObjectRef();
    view->_imgFace = Image(fever, "Face", At(Middle, 150, 150, -400, 0), Cream, view->_sprFaces[0]);
    auto gauge = UI::MakeRect(fever, "Gage", At(Middle, 284, 40, -60, 0));
    gauge->GetTransform().SetLocalScale({1.8f, 1.8f, 1});
    Image(gauge, "Frame", UI::Place::Fill(), GaugeBack);
    auto mask = Image(gauge, "Mask", At(Middle, FeverGageW, 28), Color::White());
    view->_mskFeverGage = mask->GetGameObject().AddComponent<Engine::UI::Mask>();
    view->_mskFeverGage->SetShowMaskGraphic(false);
    // The bar is a little narrower than the mask, so that an empty gauge shows not even a pixel of it.
    view->_imgFeverGage = Image(mask, "Bar", At(Middle, FeverGageW - 4, 28), FeverPink);
    // Empty at first: the mask slid out to the left, the bar held in place inside it.
    mask->GetTransform().SetLocalPosition({-FeverGageW, 0, 0});
    view->_imgFeverGage->GetTransform().SetLocalPosition({FeverGageW, 0, 0});

    view->_imgFeverGlow = Image(fever, "FeverGlow", At(Middle, 230, 230, 380, 0), Color::FromBytes(255, 236, 120, 150), disc);
    Image(fever, "CircleBack", At(Middle, 200, 200, 380, 0), GaugeBack, ring);
    view->_imgCircleGage = Filled(fever, "CircleGage", At(Middle, 200, 200, 380, 0), FeverPink, ring,
                                  UI::Image::FillMethod::Radial360, 2);
    auto button = UI::MakeImage(fever, "BtnFever", At(Middle, 150, 150, 380, 0), Color::FromBytes(255, 200, 215), disc);
    view->_btnFever = button->GetGameObject().AddComponent<CommonButton>();
    Label(button, "Label", UI::Place::Fill(), "FEVER", 34, Color::FromBytes(195, 61, 104));
    auto full = UI::MakeRect(fever, "FullEffect", At(Middle, 240, 60, 380, 120));
    view->_objFullEffect = full->GameObjectRef();
    Label(full, "Text", UI::Place::Fill(), "MAX!", 44, Color::FromBytes(255, 120, 40));
    full->GetGameObject().SetActive(false);

    // ---- Battle gauge: level, time, face (the flying hearts' target), fill, hearts still needed, balloon.
    auto battle = UI::MakeRect(canvas, "BattleGage", At(Bottom, 1000, 300, 0, 340));
    view->_objBattleGage = battle->GameObjectRef();
    view->_txtBattleLv = Label(battle, "TxtBattleLv", At(Middle, 560, 56, 60, 110), "", 38, TextBrown,
                               UI::TextAnchor::MiddleLeft);
    view->_txtBattleSec = Label(battle, "TxtBattleSec", At(Middle, 240, 56, 370, 110), "", 38, TextBrown,
                                UI::TextAnchor::MiddleRight);
    view->_imgBattleFace = Image(battle, "BattleFace", At(Middle, 180, 180, -390, 0), Cream, view->_sprFaces[0]);
    Image(battle, "BattleFrame", At(Middle, 640, 50, 120, 20), GaugeBack);
    view->_imgBattleGage = Filled(battle, "BattleFill", At(Middle, 620, 34, 120, 20), Color::FromBytes(255, 159, 32),
                                  nullptr, UI::Image::FillMethod::Horizontal, 0);
    view->_txtBattleRest = Label(battle, "TxtBattleRest", At(Middle, 640, 50, 120, -45), "", 36);
    auto balloon = Image(battle, "Balloon", At(Middle, 380, 150, -300, 200), Color::White());
    view->_objBalloon = balloon->GameObjectRef();
    view->_txtBalloon = Label(balloon, "TxtBalloon", UI::Place::Fill(10), "", 32);
    balloon->GetGameObject().SetActive(false);
    battle->GetGameObject().SetActive(false);

    return view;
}
