/*
 * Builds the mouth and dance test scene in code and hands its parts to one MouthTest component.
 * Build places the world first (camera, two pictures, heroine), then the canvas, and stores the
 * controls in the component's public fields as it makes them. On the canvas the order of creation
 * counts: a later child lies over an earlier one, so the full-screen touch button comes before the
 * panels. The pictures are drawn by sampling a colour function at each pixel.
 */
#include "app/home/devtools/MouthTestBuilder.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/home/HomeSetup.h"
#include "app/home/devtools/DevToolsSetup.h"
#include "app/home/devtools/MouthTest.h"
#include "app/home/lumora/LumoraSkeleton.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::Ref;

constexpr int FontSize = 30;
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color PanelColor{1, 1, 1, 0.75f};

// The world behind the controls, in the home camera's units (about 6.5 x 11.6 on a 9:16 screen).
constexpr float WorldWidth = 6.6f, WorldHeight = 11.6f;
constexpr Engine::Vector3 HeroinePosition{0.0f, -0.9f, 0.0f};
constexpr float HeroineScale = 2.6f;

// Clamps before scaling, since a value outside 0 to 255 would not fit the byte. Rounds to the
// nearest: 0.5 gives 127.5 and so 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::fmax(0.0f, std::fmin(1.0f, v)) * 255)); }

// A picture of width x height pixels whose colour at (x, y) (0 to 1, y from the top) the function gives.
Engine::SpritePtr Picture(const std::string& name, int width, int height, const std::function<Color(float, float)>& at) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // Samples the middle of the pixel, so x and y stay strictly between 0 and 1. In
            // EffectPicture this keeps the grid columns at 0 to 10 and the rows at 0 to 18.
            const Color c = at((static_cast<float>(px) + 0.5f) / static_cast<float>(width),
                               (static_cast<float>(py) + 0.5f) / static_cast<float>(height));
            for (float channel : {c.r, c.g, c.b, c.a}) pixels.push_back(Byte(channel));
        }
    }
    return Engine::Sprite::FromPixels(name, width, height, std::move(pixels));
}

// Runs from a at t = 0 to b at t = 1, alpha included. t is not clamped here; the callers keep it
// in that range.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The room: a soft wall fading into a floor.
Engine::SpritePtr BackgroundPicture() {
    const Color top = Color::FromBytes(236, 226, 250), wall = Color::FromBytes(252, 236, 244), floor = Color::FromBytes(232, 200, 214);
    // Both fades meet in the wall colour at y = 0.7, so no edge shows. Each stretches its own part
    // to 0 to 1: y = 0.35 is half way from top to wall, y = 0.85 half way from wall to floor.
    return Picture("mouth_test_bg", 66, 116, [=](float, float y) { return y < 0.7f ? Mix(top, wall, y / 0.7f) : Mix(wall, floor, (y - 0.7f) / 0.3f); });
}

// The stage: light beams from above over a dark floor, with scattered sparkles.
Engine::SpritePtr EffectPicture() {
    const Color dark = Color::FromBytes(48, 36, 78), light = Color::FromBytes(255, 236, 170);
    return Picture("mouth_test_effect", 132, 232, [=](float x, float y) {
        Color c = Mix(dark, Color::FromBytes(90, 60, 120), y);
        for (float source : {0.2f, 0.5f, 0.8f}) {
            const float spread = 0.04f + 0.18f * y;
            // The beam's centre has moved 30% of the way to the middle by the bottom: the one from
            // 0.2 ends at 0.29, the one from 0.8 at 0.71, and the middle one stays upright.
            const float d = std::fabs(x - (source + (0.5f - source) * 0.3f * y));
            // Strongest on the centre line and zero at the beam's edge, with the peak falling from
            // 0.45 at the top to 0.225 at the bottom.
            if (d < spread) c = Mix(c, light, 0.45f * (1 - d / spread) * (1 - 0.5f * y));
        }
        // A fixed pattern, so the picture is the same at each build. 31 and 17 both leave 3 when
        // divided by 7, so a cell sparkles when its column plus row is a multiple of 7: column 3,
        // row 4 gives 93 + 68 = 161 = 7 x 23.
        const int cell = static_cast<int>(x * 11) * 31 + static_cast<int>(y * 19) * 17;
        const float cx = (static_cast<float>(static_cast<int>(x * 11)) + 0.5f) / 11, cy = (static_cast<float>(static_cast<int>(y * 19)) + 0.5f) / 19;
        // The remainder by 3 picks a half width of 0.008, 0.012 or 0.016; 161 leaves 2 and gets
        // the widest.
        if (cell % 7 == 0 && std::fabs(x - cx) < 0.008f + 0.004f * static_cast<float>(cell % 3) && std::fabs(y - cy) < 0.005f)
            c = Color::White();
        return c;
    });
}

// The mouth at a level: closed at 0, wider and more open at each level.
Engine::SpritePtr MouthPicture(int level) {
    const Color skin = Color::FromBytes(255, 224, 200), lip = Color::FromBytes(214, 80, 110), inside = Color::FromBytes(120, 30, 50);
    // Half sizes as shares of the picture: 0.22 x 0.05 at level 0, 0.42 x 0.39 at level 4. They
    // must stay under 0.5 for the lips to fit, which ends at level 6.
    const float halfW = 0.22f + 0.05f * static_cast<float>(level);
    const float halfH = 0.05f + 0.085f * static_cast<float>(level);
    return Picture("mouth_lv" + std::to_string(level), 160, 100, [=](float x, float y) {
        const float dx = (x - 0.5f) / halfW, dy = (y - 0.5f) / halfH;
        // Squared distance from the centre, with the lips' outer edge at 1. The opening ends at
        // 0.55, about 74% of the way out; level 0 skips it and shows lip colour alone.
        const float r = dx * dx + dy * dy;
        if (r <= 0.55f && level > 0) return inside;
        if (r <= 1) return lip;
        return skin;
    });
}

Ref<CommonButton> Button(UI::Parent parent, const std::string& name, const UI::Place& place, const std::string& label,
                         Ref<UI::Text>* text = nullptr) {
    auto image = UI::MakeImage(parent, name, place, Color::White());
    auto caption = UI::MakeText(image, "Text", UI::Place::Fill(), label, FontSize, TextColor);
    if (text) *text = caption;
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    button->SetBaseImg(image);
    return button;
}

Ref<UI::Text> Text(UI::Parent parent, const std::string& name, const UI::Place& place, const std::string& text,
                   UI::TextAnchor anchor = UI::TextAnchor::MiddleCenter, int size = FontSize) {
    auto label = UI::MakeText(parent, name, place, text, size, TextColor, anchor);
    // A label must not catch a touch meant for what lies beneath it.
    label->SetRaycastTarget(false);
    return label;
}

Ref<Engine::GameObject> WorldPicture(Engine::GameObject& root, const std::string& name, Engine::SpritePtr picture, float z) {
    // The pixels per unit fit the picture to WorldWidth, and the y scale below stretches it to
    // WorldHeight. For the stage, 132 pixels over 6.6 units make 20 a unit, so its 232 pixels are
    // already 11.6 units high and the scale is 1.
    picture->SetPixelsPerUnit(static_cast<float>(picture->Width()) / WorldWidth);
    auto object = Engine::GameObject::Create(name, &root);
    object->GetTransform().SetLocalPosition({0, 0, z});
    object->GetTransform().SetLocalScale({1, WorldHeight / (static_cast<float>(picture->Height()) / picture->PixelsPerUnit()), 1});
    object->AddComponent<Engine::SpriteRenderer>()->SetSprite(std::move(picture));
    return object;
}

}  // namespace

void MouthTestBuilder::Build(Engine::GameObject& root) {
    // The world: the background, the stage effect (hidden until costume 30002) and the heroine.
    Ref<Engine::Camera> camera = HomeSetup::MakeHomeCamera(root);
    // A larger z lies further back: the stage at 4 is in front of the room at 5 and behind the
    // heroine at 0.
    Ref<Engine::GameObject> background = WorldPicture(root, "Bg", BackgroundPicture(), 5);
    Ref<Engine::GameObject> effect = WorldPicture(root, "Effect", EffectPicture(), 4);
    effect->SetActive(false);
    // Registered only when the name is not yet known, so building the scene again reuses the data.
    // It has to exist before SetSkeletonData names it.
    if (!Skeleton::SkeletonData::Find(LumoraSkeleton::DataName)) LumoraSkeleton::Register();
    auto heroine = Engine::GameObject::Create("Lumora", &root);
    heroine->GetTransform().SetLocalPosition(HeroinePosition);
    heroine->GetTransform().SetLocalScale({HeroineScale, HeroineScale, 1});
    auto skeleton = heroine->AddComponent<Skeleton::SkeletonAnimation>();
    skeleton->SetSkeletonData(LumoraSkeleton::DataName);

    // The controls.
    auto canvas = UI::MakeCanvas("MouthTestCanvas", 0, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto test = canvas->GetGameObject().AddComponent<MouthTest>();
    test->_camera = camera;
    test->_objBg = background;
    test->_objEffect = effect;
    test->_anmLumora = skeleton;

    // Under every control: the screen's touch area.
    auto screen = UI::MakeImage(canvas, "BtnScreen", UI::Place::Fill(), Color::Clear());
    test->_btnScreen = screen->GetGameObject().AddComponent<CommonButton>();
    test->_btnScreen->SetTransition(UI::Transition::None);

    // The song: title, tempo and rate; the mouth preview.
    auto top = UI::MakeImage(canvas, "Top", UI::Place::Top(250), PanelColor);
    // The panels let touches through, so one between their buttons still reaches the screen
    // button.
    top->SetRaycastTarget(false);
    test->_btnTitle = Button(top, "BtnTitle", UI::Place::Anchored({0, 1}, 200, 80, 20, -20), "タイトル");
    test->_txtSongTitle = Text(top, "TxtSongTitle", UI::Place::Anchored({0.5f, 1}, 560, 80, 0, -20), "", UI::TextAnchor::MiddleCenter, 36);
    test->_txtBpm = Text(top, "TxtBpm", UI::Place::Anchored({0, 0}, 300, 70, 40, 40), "BPM:0", UI::TextAnchor::MiddleLeft);
    Text(top, "LabelTemp", UI::Place::Anchored({0, 0}, 140, 70, 360, 40), "テンポ", UI::TextAnchor::MiddleLeft);
    test->_txtTemp = Text(top, "TxtTemp", UI::Place::Anchored({0, 0}, 200, 70, 500, 40), "1", UI::TextAnchor::MiddleLeft);
    auto mouthFrame = UI::MakeImage(canvas, "MouthFrame", UI::Place::Anchored({1, 1}, 260, 190, -20, -270), PanelColor);
    mouthFrame->SetRaycastTarget(false);
    Text(mouthFrame, "LabelMouth", UI::Place::Top(44), "口パク");
    // A picture's index is its mouth level, so the order counts; the preview below needs number 0
    // to exist.
    for (int level = 0; level < MouthLevels; ++level) test->_sprMouths.push_back(MouthPicture(level));
    test->_imgMouth = UI::MakeImage(mouthFrame, "ImgMouth", UI::Place::Stretch(20, 16, 20, 50), Color::White(), test->_sprMouths[0]);
    test->_imgMouth->SetRaycastTarget(false);

    // The player: seek bar and times, previous / play / next, the volume.
    auto player = UI::MakeImage(canvas, "Player", UI::Place::Bottom(560), PanelColor);
    player->SetRaycastTarget(false);
    test->_sldMusicPlayer = UI::MakeSlider(player, "SldMusicPlayer", UI::Place::Anchored({0.5f, 1}, 960, 44, 0, -30), 0, 0, 0);
    test->_txtPlaySec = Text(player, "TxtPlaySec", UI::Place::Anchored({0, 1}, 240, 50, 60, -84), "0.00", UI::TextAnchor::MiddleLeft);
    test->_txtMaxSec = Text(player, "TxtMaxSec", UI::Place::Anchored({1, 1}, 240, 50, -60, -84), "0.00", UI::TextAnchor::MiddleRight);
    test->_btnPrev = Button(player, "BtnPrev", UI::Place::Anchored({0, 1}, 170, 100, 40, -150), "前へ");
    // The one button whose caption is kept, as its text has both a play and a stop form.
    test->_btnPlay = Button(player, "BtnPlay", UI::Place::Anchored({0, 1}, 230, 100, 230, -150), MouthTest::PlayLabel, &test->_txtBtnPlay);
    test->_btnNext = Button(player, "BtnNext", UI::Place::Anchored({0, 1}, 170, 100, 480, -150), "次へ");
    Text(player, "LabelVolume", UI::Place::Anchored({1, 1}, 150, 100, -250, -150), "音量%", UI::TextAnchor::MiddleRight);
    test->_ipfVolume = UI::MakeInputField(player, "IpfVolume", UI::Place::Anchored({1, 1}, 200, 100, -40, -150), "100", FontSize);
    test->_ipfVolume->SetContentType(UI::InputField::ContentType::IntegerNumber);

    // The heroine's motions, costumes and short animations.
    test->_btnChangeMotion = Button(player, "BtnChangeMotion", UI::Place::Anchored({0, 1}, 480, 100, 40, -280), "モーション");
    test->_btnChangeCostume = Button(player, "BtnChangeCostume", UI::Place::Anchored({1, 1}, 480, 100, -40, -280), "衣装");
    const char* keys[] = {"A", "B", "C", "F"};
    // Pointers to the component's fields let one loop fill them. Both arrays must keep the same
    // order, or a label would name another button's pose.
    Ref<CommonButton>* shortButtons[] = {&test->_btnA, &test->_btnB, &test->_btnC, &test->_btnF};
    for (int i = 0; i < 4; ++i)
        *shortButtons[i] = Button(player, std::string("Btn") + keys[i],
                                  UI::Place::Anchored({0, 1}, 225, 100, 40 + 250 * static_cast<float>(i), -410), keys[i]);

    CommonDialogTemplates::Build(root);
    DevToolsSetup::PlaceFrameRateOverlay(root);
}
