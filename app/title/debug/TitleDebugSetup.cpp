/*
 * Builds the debug panel on its own canvas and wires its view, model and presenter. The view sits
 * on the canvas and the panel is a child of it, so hiding the panel leaves the view's object
 * active. The presenter and the model share a separate object under the root, outside the panel.
 */
#include "app/title/debug/TitleDebugSetup.h"

#include <string>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonButton.h"
#include "app/title/debug/TitleDebugModel.h"
#include "app/title/debug/TitleDebugPresenter.h"
#include "app/title/debug/TitleDebugView.h"
#include "framework/FrameworkSettings.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

namespace TitleDebugSetup {

namespace {

namespace UI = Engine::UI;
using Engine::Color;

constexpr Color PanelShade = Color(0, 0, 0, 0.75f);
constexpr Color ButtonColor = Color::White();
constexpr Color TextColor = LmrConst::ColorFontNormal;

// Returns a white button with a centred 32-point label that lets touches through to the image.
Engine::Ref<CommonButton> MakeCommonButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                     const std::string& label) {
    auto image = UI::MakeImage(parent, name, place, ButtonColor);
    // The label first: the button collects the graphics it tints at its first state change.
    UI::MakeText(image, "Text", UI::Place::Fill(), label, 32, TextColor)->SetRaycastTarget(false);
    return image->GetGameObject().AddComponent<CommonButton>();
}

}  // namespace

void PlaceInTitle(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("TitleDebugCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<TitleDebugView>();

    // The panel reaches 260 above and below its centre. The reset button, at -180 with a height of
    // 100, ends at -230 and so stays inside.
    auto panel = UI::MakeImage(canvas, "TitleDebugView", UI::Place::Center(800, 520), PanelShade);
    view->_objTitleDebugView = panel->GameObjectRef();
    UI::MakeText(panel, "TxtServer", UI::Place::Center(700, 60, 0, 190), "SERVER", 32, Color::White());
    // Created without options: the server names come later, when the presenter passes ServerNames
    // to the view's Initialize.
    view->_drpServerName = UI::MakeDropdown(panel, "DrpServerName", UI::Place::Center(700, 90, 0, 100), {}, 36);
    view->_btnChangeServer = MakeCommonButton(panel, "BtnChangeServer", UI::Place::Center(700, 100, 0, -40), "CHANGE SERVER");
    view->_btnResetUser = MakeCommonButton(panel, "BtnResetUser", UI::Place::Center(700, 100, 0, -180), "RESET USER");

    auto object = Engine::GameObject::Create("TitleDebugPresenter", &root);
    auto presenter = object->AddComponent<TitleDebugPresenter>();
    // These references have to be set before the presenter's Initialize runs, as it reads them to
    // choose the profile and bind the buttons.
    presenter->_model = object->AddComponent<TitleDebugModel>();
    presenter->_view = view;
    // Without a settings object the profile list stays empty, and the presenter then starts with
    // id 0 and an empty profile.
    if (auto settings = Orvane::FrameworkSettings::Object()) presenter->_profiles = TitleDebugPresenter::ProfilesOf(*settings);
}

}  // namespace TitleDebugSetup
