/*
 * Builds the debug canvas under the given root and wires its parts by hand. The view sits on the
 * canvas object and gets its references as the widgets are made, while the presenter and its model
 * share a second object. References are assigned after AddComponent, so whatever reads them has to
 * run once PlaceInHome is through. The buttons are not handed over here: the view later collects
 * them from the menu root.
 */
#include "app/home/debug/DebugSetup.h"

#include <string>

#include "app/home/debug/DebugModel.h"
#include "app/home/debug/DebugPresenter.h"
#include "app/home/debug/DebugView.h"
#include "app/home/screen/HomeLayout.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

namespace DebugSetup {

namespace {

using namespace HomeLayout;

constexpr Color MenuShade = Color(0, 0, 0, 0.75f);
constexpr Color ButtonGrey = Color::FromBytes(90, 90, 90);
constexpr Color PanelShade = Color(0, 0, 0, 0.6f);

}  // namespace

void PlaceInHome(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("DebugCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<DebugView>();

    // The menu: the version label at the top, then the buttons in two columns, id = row * 2 + column.
    auto menu = UI::MakeImage(canvas, "DebugMenu", UI::Place::Fill(), MenuShade);
    view->_objMenu = menu->GameObjectRef();
    view->_txtVersion = UI::MakeText(menu, "TxtVersion", At({0.5f, 1}, 1000, 60, 0, -80), "", 36, Color::White());
    // Creation order is the contract: a button's place in the hierarchy becomes its id in the
    // view.
    for (int id = 0; id < ButtonCount; ++id) {
        // For id 5: odd, so x = 260; 5 / 2 = 2, so y = -190 - 300 = -490, the right column of the
        // third row.
        const float x = id % 2 == 0 ? -260.0f : 260.0f;
        const float y = -190.0f - 150.0f * static_cast<float>(id / 2);
        Button(menu, "BtnDbg" + std::to_string(id), At({0.5f, 1}, 500, 130, x, y), "", ButtonGrey, 30);
    }

    // The dance-log panel, at the upper left; it starts hidden.
    auto panel = UI::MakeImage(canvas, "DanceLog", At({0, 1}, 520, 430, 290, -560), PanelShade);
    panel->SetRaycastTarget(false);
    view->_objDanceLog = panel->GameObjectRef();
    const auto line = [&](const char* name, int row) {
        auto text = UI::MakeText(panel, name, UI::Place::Anchored({0, 1}, 480, 52, 20, -12 - 58.0f * static_cast<float>(row)), "",
                                 30, Color::White(), UI::TextAnchor::MiddleLeft);
        text->SetRaycastTarget(false);
        return text;
    };
    view->_txtBpm = line("TxtBpm", 0);
    view->_txtDanceOffset = line("TxtDanceOffset", 1);
    view->_txtDanceStart = line("TxtDanceStart", 2);
    view->_txtDanceMsec = line("TxtDanceMsec", 3);
    view->_txtDanceMsecP = line("TxtDanceMsecP", 4);
    view->_txtDanceMsecR = line("TxtDanceMsecR", 5);
    view->_txtDanceName = line("TxtDanceName", 6);
    // Hidden after the labels are made and assigned, so the view can still write them while the
    // panel is off.
    panel->GetGameObject().SetActive(false);

    auto object = Engine::GameObject::Create("DebugPresenter", &root);
    auto presenter = object->AddComponent<DebugPresenter>();
    presenter->_model = object->AddComponent<DebugModel>();
    presenter->_view = view;
}

}  // namespace DebugSetup
