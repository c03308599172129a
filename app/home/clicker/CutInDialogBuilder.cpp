/*
 * Builds the cut-in dialog in code: its pictures, figures, balloon animators and widget tree.
 * Build first runs RegisterAssets, then instantiates the template and hands the resulting view to
 * a presenter. The tree refers to skeletons and animator controllers by name, so the names used in
 * BuildSide must match those registered. Both sides come from one routine, BuildSide, which
 * mirrors its offsets and writes the widgets it makes into the view's fields. Those fields are the
 * link to CutInDialogView, which fills and opens the widgets at run time.
 */
#include "app/home/clicker/CutInDialogBuilder.h"

#include <algorithm>
#include <string>

#include "app/common/state/LmrConst.h"
#include "app/home/clicker/CutInPictures.h"
#include "framework/DialogPresenter.h"
#include "platform/core/Exception.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::Ref;

// The stage: a 1000 x 1100 scene in the upper half of the screen.
constexpr float StageW = 1000, StageH = 1100, StageY = 150;
constexpr float FigureW = 360, FigureH = 520, FigureX = 60, FigureY = 40;
// Each speech balloon takes 40 + 440 = 480 from its edge of the 1000 wide stage, which leaves 40
// between the two. Widening them by more than 20 each makes them overlap.
constexpr float BalloonW = 440, BalloonH = 260, BalloonX = 40, BalloonY = -110;
constexpr float ThinkH = 200;
constexpr float ItemSize = 120, EmoSize = 120;
constexpr float EmoX = 300, EmoY = 520;
constexpr int LineFontSize = 36;
// Both must stay shorter than the waits in CutInConst: the second side opens 0.4 s after the
// first, and turn 2 replaces the balloons 0.7 s after they start closing.
constexpr double OpenSeconds = 0.25, CloseSeconds = 0.25;

constexpr Color BackAreaColor{0, 0, 0, 0.5f};
constexpr Color TalkColor = Color::FromBytes(255, 255, 255);
constexpr Color ThinkColor = Color::FromBytes(238, 232, 255);
constexpr Color ThinkTextColor = LmrConst::ColorFontNormal;

// Scales a balloon with its animator's state: it grows while opening and shrinks while closing, as the
// balloons' animations do.
class CutInBalloonScale : public Engine::Component {
public:
    Ref<Engine::Animator> _animator;

private:
    // Derives the scale from the state's progress, not from a timer of its own. At 0.05 s of a
    // 0.25 s state the progress is 0.2, so an opening balloon has scale 0.2 and a closing one 0.8.
    // The clamp holds a finished closing at 0, so the balloon stays invisible although its object
    // is still active; in the idle state the scale is 1.
    void LateUpdate() override {
        if (!_animator) return;
        const Engine::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
        float scale = 1;
        if (info.IsName(CutInDialogBuilder::OpenState)) scale = std::clamp(info.normalizedTime, 0.0f, 1.0f);
        if (info.IsName(CutInDialogBuilder::CloseState)) scale = std::clamp(1 - info.normalizedTime, 0.0f, 1.0f);
        GetTransform().SetLocalScale({scale, scale, 1});
    }
};

// A balloon's animator: the opening plays on activation, then it idles until its close trigger.
void RegisterBalloonController(const char* name, const char* trigger) {
    // Controllers are shared by name, so a second Build keeps the one already registered.
    if (Engine::AnimatorController::Find(name)) return;
    Engine::AnimatorController controller;
    controller.name = name;
    controller.states = {{CutInDialogBuilder::OpenState, static_cast<float>(OpenSeconds), false, 1},
                         {CutInDialogBuilder::IdleState, 1, true, 1},
                         {CutInDialogBuilder::CloseState, static_cast<float>(CloseSeconds), false, 1}};
    controller.defaultState = CutInDialogBuilder::OpenState;
    controller.parameters = {{trigger, Engine::AnimatorParameterType::Trigger, 0}};
    // Leaves the opening without a trigger: exit time 1 is the end of the state, reached after
    // 0.25 s.
    Engine::AnimatorTransition toIdle;
    toIdle.from = CutInDialogBuilder::OpenState;
    toIdle.to = CutInDialogBuilder::IdleState;
    toIdle.hasExitTime = true;
    toIdle.exitTime = 1;
    // The closing has no transition out. A closed balloon comes back through deactivating and
    // reactivating its object, which SetUpSide and OpenSide do between them.
    Engine::AnimatorTransition toClose;
    toClose.to = CutInDialogBuilder::CloseState;  // from any state
    toClose.conditions = {{Engine::AnimatorConditionMode::If, trigger, 0}};
    controller.transitions = {toIdle, toClose};
    Engine::AnimatorController::Register(std::move(controller));
}

struct AnimationLength {
    std::string_view name;
    float seconds;
};

// Registers a figure with one slot and the names and lengths of its animations. The names must
// cover what the rows and the default animations ask for, as SetCharAnime passes a name on as it
// is.
void RegisterFigure(const char* name, const char* slot, std::initializer_list<AnimationLength> animations) {
    if (Skeleton::SkeletonData::Find(name)) return;
    Skeleton::SkeletonData data;
    data.name = name;
    data.slots = {{slot, slot, {slot}}};
    for (const AnimationLength& a : animations) data.animations.push_back({std::string(a.name), a.seconds, {}});
    Skeleton::SkeletonData::Register(std::move(data));
}

// The pictures of a table, drawn by CutInPictures: entry k under folder + its name, picture k.
template <std::size_t N>
void RegisterPictures(const char* folder, const std::array<std::string_view, N>& names,
                      Engine::SpritePtr (*draw)(const std::string&, int)) {
    // Entry 0 of the tables is empty and is skipped, but k still counts it, so names and picture
    // numbers stay aligned: entry 3 of the icons becomes "PindleIcon/balloon_item_003", drawn with
    // index 3.
    for (std::size_t k = 0; k < N; ++k) {
        if (names[k].empty()) continue;
        const std::string path = std::string(folder) + std::string(names[k]);
        // A picture that already loads under this path takes precedence over the drawn one.
        if (Engine::Resources::Load<Engine::Sprite>(path)) continue;
        // The lambda outlives this loop, so it captures its own copies of the name and index.
        const std::string name(names[k]);
        const int index = static_cast<int>(k);
        Engine::Resources::RegisterAsset(path, [name, index, draw]() -> std::shared_ptr<Engine::Asset> {
            return draw(name, index);
        });
    }
}

struct SideLayout {
    const char* suffix;
    float anchorX;  // 0 left, 1 right
    // Multiplied into the horizontal offsets: a FigureX of 60 becomes +60 from the left edge for L
    // and -60 from the right edge for R.
    float sign;     // +1 left, -1 right: offsets point into the stage
    const char* skeleton;
};

// Points at the view's fields for one side, so that BuildSide can fill either set. BuildTemplate
// initializes it by position, and several neighbours have the same type; a swapped pair would
// compile and show the wrong widget.
struct SideRefs {
    Ref<Skeleton::SkeletonAnimation>* anm;
    Ref<UI::Text>* txtBalloon;
    Ref<UI::Text>* txtThink;
    Ref<Engine::GameObject>* objBalloon;
    Ref<Engine::GameObject>* objThink;
    Ref<UI::Image>* imgBalloon;
    Ref<UI::Image>* imgThink;
    Ref<Engine::RectTransform>* rctThink;
    Ref<UI::Image>* imgEmo;
};

// Puts the animator and the scaler on the same object. The scaler needs the reference, since
// without an animator it leaves the scale untouched.
Ref<Engine::Animator> AddBalloonAnimator(Engine::GameObject& object, const char* controller) {
    auto animator = object.AddComponent<Engine::Animator>();
    animator->SetController(controller);
    object.AddComponent<CutInBalloonScale>()->_animator = animator;
    return animator;
}

// Makes one side's figure, both balloon kinds and the emotion picture. Both kinds are built
// because a row chooses between them per turn; SetUpSide later binds the one to use.
void BuildSide(UI::Parent stage, const SideLayout& side, const SideRefs& refs) {
    const std::string s = side.suffix;
    const float x = side.anchorX;
    const float k = side.sign;

    auto figure = UI::MakeRect(stage, "Figure" + s, UI::Place::Anchored({x, 0}, FigureW, FigureH, k * FigureX, FigureY));
    auto anm = figure->GetGameObject().AddComponent<Skeleton::SkeletonAnimation>();
    anm->SetSkeletonData(side.skeleton);
    *refs.anm = anm;

    // The speech balloon: the line on the inner side, the item picture on the outer side.
    auto balloon = UI::MakeImage(stage, "Balloon" + s,
                                 UI::Place::Anchored({x, 1}, BalloonW, BalloonH, k * BalloonX, BalloonY), TalkColor);
    AddBalloonAnimator(balloon->GetGameObject(), CutInDialogBuilder::TalkBalloonController);
    *refs.objBalloon = balloon->GameObjectRef();
    *refs.txtBalloon = UI::MakeText(balloon, "Text", UI::Place::Stretch(24, 20, ItemSize + 40, 20), "", LineFontSize,
                                    Color::Black());
    *refs.imgBalloon = UI::MakeImage(balloon, "Item", UI::Place::Anchored({1, 0.5f}, ItemSize, ItemSize, -20, 0));
    // Starts hidden, because activation is what starts the opening animation.
    balloon->GetGameObject().SetActive(false);

    // The thought bubble: its frame keeps the outer edge and is as wide as its content (item only, or item and
    // line).
    auto think = UI::MakeRect(stage, "Think" + s,
                              UI::Place::Anchored({x, 1}, CutInDialogView::RectWidW, ThinkH, k * BalloonX, BalloonY));
    AddBalloonAnimator(think->GetGameObject(), CutInDialogBuilder::ThinkBalloonController);
    *refs.objThink = think->GameObjectRef();
    // This inner frame is what the view resizes through _rctThink; the outer object, which carries
    // the animator and gets scaled, keeps its width.
    auto frame = UI::MakeImage(think, "Frame",
                               UI::Place::Anchored({x, 0.5f}, CutInDialogView::RectWidW, ThinkH), ThinkColor);
    *refs.rctThink = frame->GetComponent<Engine::RectTransform>();
    *refs.imgThink = UI::MakeImage(frame, "Item", UI::Place::Anchored({x, 0.5f}, ItemSize, ItemSize, k * 20, 0));
    // The item covers 20 to 140 from the outer edge, so a text inset of 120 + 30 = 150 clears it
    // by 10. The inset goes to the left for L and to the right for R.
    const float inner = ItemSize + 30;
    *refs.txtThink = UI::MakeText(frame, "Text",
                                  x == 0 ? UI::Place::Stretch(inner, 16, 16, 16) : UI::Place::Stretch(16, 16, inner, 16),
                                  "", LineFontSize, ThinkTextColor);
    think->GetGameObject().SetActive(false);

    auto emo = UI::MakeImage(stage, "Emo" + s, UI::Place::Anchored({x, 0}, EmoSize, EmoSize, k * EmoX, EmoY));
    *refs.imgEmo = emo;
    // Stays hidden until OpenSide, which shows it if the turn has an emotion picture.
    emo->GetGameObject().SetActive(false);
}

}  // namespace

// Can be called again without harm to earlier registrations, since each part checks for its name
// first. The folder names used here must equal the ones CutInDialogView loads from.
void CutInDialogBuilder::RegisterAssets() {
    if (!Engine::Resources::LoadTemplate(CutInDialogView::TemplatePath))
        Engine::Resources::RegisterTemplate(CutInDialogView::TemplatePath, BuildTemplate);
    RegisterPictures("PindleImage/", CutInConst::TblBgs, CutInPictures::Background);
    RegisterPictures("PindleIcon/", CutInConst::TblIcons, CutInPictures::Icon);
    RegisterPictures("PindleEmo/", CutInConst::TblEmos, CutInPictures::Emotion);
    RegisterFigure(SkeletonL, "lumora",
                   {{"mini_lumora1", 1.0f}, {"mini_lumora2", 1.2f}, {"mini_lumora3_1", 0.9f}, {"mini_lumora3_2", 1.0f}});
    RegisterFigure(SkeletonR, "dorsen",
                   {{"mini_dorsen1", 1.0f},
                    {"mini_dorsen2_1", 0.8f},
                    {"mini_dorsen2_2", 1.0f},
                    {"mini_dorsen3", 1.2f},
                    {"mini_dorsen4", 1.0f}});
    // Each controller knows just its own close trigger, so the view has to pair the trigger with
    // the balloon kind.
    RegisterBalloonController(TalkBalloonController, CutInDialogView::TalkBalloonClose);
    RegisterBalloonController(ThinkBalloonController, CutInDialogView::ThinkBalloonClose);
}

// Adds the view component early, because the calls after it store the widgets they make in its
// fields.
void CutInDialogBuilder::BuildTemplate(Engine::GameObject& root) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    root.AddComponent<Engine::CanvasScaler>();
    UI::Place::Fill().ApplyTo(*root.GetComponent<Engine::RectTransform>());
    auto view = root.AddComponent<CutInDialogView>();
    view->_canvas = canvas;

    UI::MakeImage(root, "BackArea", UI::Place::Fill(), BackAreaColor);
    auto stage = UI::MakeRect(root, "Stage", UI::Place::Center(StageW, StageH, 0, StageY));
    // White: the pictures show as drawn, and a cut-in without a background shows a white stage.
    view->_imgBg = UI::MakeImage(stage, "Bg", UI::Place::Fill(), Color::White());
    view->_txtTitle = UI::MakeText(stage, "Title", UI::Place::Top(80), "", 40, LmrConst::ColorMainFont);

    // The order inside the second braces is the member order of SideRefs.
    BuildSide(stage, {"L", 0, 1, SkeletonL},
              {&view->_anmL, &view->_txtBalloonL, &view->_txtThinkL, &view->_objBalloonL, &view->_objThinkL,
               &view->_imgBalloonL, &view->_imgThinkL, &view->_rctThinkL, &view->_imgEmoL});
    BuildSide(stage, {"R", 1, -1, SkeletonR},
              {&view->_anmR, &view->_txtBalloonR, &view->_txtThinkR, &view->_objBalloonR, &view->_objThinkR,
               &view->_imgBalloonR, &view->_imgThinkR, &view->_rctThinkR, &view->_imgEmoR});
}

Ref<CutInDialogView> CutInDialogBuilder::Build(Engine::GameObject& sceneRoot) {
    RegisterAssets();
    auto prefab = Engine::Resources::LoadTemplate(CutInDialogView::TemplatePath);
    // Stops here, as there is nothing to instantiate without the template.
    if (!prefab) throw Sys::InvalidOperationException("the cut-in dialog's template is not registered");
    Ref<Engine::GameObject> object = Engine::Instantiate(prefab, &sceneRoot);
    Ref<CutInDialogView> view = object->GetComponent<CutInDialogView>();
    auto presenter =
        Engine::GameObject::Create("CutInDialogPresenter", &sceneRoot)->AddComponent<Orvane::DialogPresenter>();
    // The presenter gets the instantiated view as its prototype, and the caller gets the same one
    // back.
    presenter->_view = view;
    return view;
}
