/*
 * Builds the tutorial overlay as a template and hands out its presenter. Register stores
 * BuildTutorial under the template path, and EnsurePresenter makes an object from it when the
 * event bus knows no presenter yet. Register therefore has to run first, or EnsurePresenter
 * throws. BuildTutorial also connects presenter, model and views, which find each other only
 * through the fields set here.
 */
#include "app/home/tutorial/TutorialSetup.h"

#include "app/common/state/LmrConst.h"
#include "app/home/help/HelpSetup.h"
#include "framework/Events.h"
#include "framework/Events.h"
#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::GameObject;

constexpr float ArrowSize = 64, BalloonBorder = 6;
constexpr int TextFontSize = 32;
constexpr Color BalloonEdge = LmrConst::ColorEnableBtn;
constexpr Color TapAreaColor{1, 1, 1, 0.35f};

}  // namespace

void TutorialSetup::BuildTutorial(GameObject& root) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    root.AddComponent<Engine::CanvasScaler>();  // laid out for 1080 x 1920, scaled to the screen
    UI::Place::Fill().ApplyTo(*root.GetComponent<Engine::RectTransform>());
    auto view = root.AddComponent<TutorialView>();
    view->_tutorialCanvasGroup = root.AddComponent<Engine::CanvasGroup>();

    // The screen button: clear, over the whole screen, with its own canvas group.
    auto screen = UI::MakeImage(root, "ScreenButton", UI::Place::Fill(), Color::Clear());
    view->_screenButton = screen->GetGameObject().AddComponent<CommonButton>();
    view->_screenButton->ClickSe.clear();
    // Its own group lets the button give up touches while the root group still blocks; in a button
    // step they then reach the target beneath the overlay.
    view->_screenButtonCanvasGroup = screen->GetGameObject().AddComponent<Engine::CanvasGroup>();

    // The tap area over the heroine.
    auto tapArea = UI::MakeImage(root, "TapArea", UI::Place::Center(640, 820, 0, -80), TapAreaColor);
    // Raycasts are off for this image and for each part of the balloon, so a touch on them goes to
    // the screen button or to whatever lies below.
    tapArea->SetRaycastTarget(false);
    view->_tapAreaObj = tapArea->GameObjectRef();
    tapArea->GetGameObject().SetActive(false);

    // The balloon: an edged white box with its text and an arrow on its top or bottom edge.
    auto balloonHolder = UI::MakeRect(root, "Description", UI::Place::Fill());
    auto description = balloonHolder->GetGameObject().AddComponent<TutorialDescriptionView>();
    view->_tutorialDescriptionView = description;
    // No position is given here, because each active refresh sets it from the step.
    auto edge = UI::MakeImage(balloonHolder, "Balloon", UI::Place::Center(BalloonWidth, BalloonHeight), BalloonEdge);
    edge->SetRaycastTarget(false);
    description->_tutorialDescriptionRectTransform = edge->GetComponent<Engine::RectTransform>();
    auto face = UI::MakeImage(edge, "Face", UI::Place::Fill(BalloonBorder), Color::White());
    face->SetRaycastTarget(false);
    description->_tutorialDescription = UI::MakeText(face, "Text", UI::Place::Fill(24), "", TextFontSize,
                                                     LmrConst::ColorFontNormal, UI::TextAnchor::MiddleLeft);
    description->_tutorialDescription->SetRaycastTarget(false);
    // The pivot at the arrow's lower edge makes it stand on the balloon, filling the 64 units
    // above it; the bottom arrow mirrors this and hangs below. The white tint leaves the sprite in
    // the colour of the balloon's edge.
    auto top = UI::MakeImage(edge, "TopArrow", UI::Place::Anchored({0.5f, 1}, ArrowSize, ArrowSize, 0, 0).Pivot({0.5f, 0}),
                             Color::White(), HelpSetup::TriangleSprite("tutorial_arrow_up", 64, HelpSetup::Pointing::Up, BalloonEdge));
    top->SetRaycastTarget(false);
    description->_topArrow = top->GameObjectRef();
    auto bottom = UI::MakeImage(edge, "BottomArrow",
                                UI::Place::Anchored({0.5f, 0}, ArrowSize, ArrowSize, 0, 0).Pivot({0.5f, 1}), Color::White(),
                                HelpSetup::TriangleSprite("tutorial_arrow_down", 64, HelpSetup::Pointing::Down, BalloonEdge));
    bottom->SetRaycastTarget(false);
    description->_bottomArrow = bottom->GameObjectRef();
    // Only the edge is switched off. The description view sits on the holder, which stays active,
    // and its Refresh switches the edge on.
    edge->GetGameObject().SetActive(false);

    auto presenter = root.AddComponent<TutorialPresenter>();
    presenter->_tutorialModel = root.AddComponent<TutorialModel>();
    // The presenter's Initialize skips a view that is not set, so without this line the overlay
    // would not be hidden at the start and the screen button would have no listener.
    presenter->_tutorialView = view;
}

Engine::Ref<TutorialPresenter> TutorialSetup::EnsurePresenter(GameObject* parent) {
    // An existing presenter is returned where it is; `parent` matters only when a new one is made.
    if (auto presenter = Orvane::Events::GetReference<TutorialPresenter>()) return presenter;
    auto prefab = Engine::Resources::LoadTemplate(TemplatePath);
    if (!prefab) throw Sys::InvalidOperationException("the tutorial's template is not registered");
    Engine::Ref<GameObject> object = Engine::Instantiate(prefab, parent);
    return object->GetComponent<TutorialPresenter>();
}

void TutorialSetup::Register() {
    // Repeated calls keep the first registration.
    if (!Engine::Resources::LoadTemplate(TemplatePath)) Engine::Resources::RegisterTemplate(TemplatePath, BuildTutorial);
}
