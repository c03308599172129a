/*
 * Registers the templates of the help list, the help page and their two buttons, and places both
 * dialogs with their presenters in the Home scene. The builders make the objects in code: the two
 * dialogs share one frame, the two buttons one face. The list's builder fetches the button
 * templates and hands them to the view, which later makes its buttons from them. Register must run
 * before PlaceInHome, whose template lookups throw when a path is not registered.
 */
#include "app/home/help/HelpSetup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/home/tutorial/TutorialSetup.h"
#include "framework/Events.h"
#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiLayout.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::GameObject;

// The layout on the large background (718 x 1226): the title strip (96) at the top, the button row at the bottom
// (its top 132 above the bottom edge), the list or the page between them.
constexpr float Inset = 44, AreaBottom = 156, AreaTop = 104;
constexpr float CategoryHeight = 110, EntryHeight = 96, ListSpacing = 12;
constexpr float PictureSize = 320, PictureTop = 112;
constexpr int LabelFontSize = 34, PageFontSize = 30;
constexpr Color CategoryFace = LmrConst::ColorEnableBtn;
constexpr Color EntryFace = Color::FromBytes(255, 236, 240);
constexpr Color TextColor = LmrConst::ColorFontNormal;

// Stops at once with the path in the message, so that a builder or PlaceInHome does not go on with
// a null prefab.
std::shared_ptr<const Engine::Prefab> Template(const char* path) {
    auto prefab = Engine::Resources::LoadTemplate(path);
    if (!prefab) throw Sys::InvalidOperationException(std::string("the template ") + path + " is not registered");
    return prefab;
}

// The common dialog's frame on the large size, with button A only, labelled "閉じる"; the common body label and
// picture stay hidden (these dialogs show their own).
template <class TView>
Engine::Ref<TView> BuildFrame(GameObject& root) {
    auto view = root.AddComponent<TView>();
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    view->_rctBackground->SetSizeDelta({LmrConst::DialogSizeL.x, LmrConst::DialogSizeL.y});
    if (view->_btnB) view->_btnB->GetGameObject().SetActive(false);
    // This label stays on the list, whose SetParameters leaves button A alone; the help page
    // replaces it with the opener's label when its parameters are applied.
    if (view->_btnA)
        if (auto label = view->_btnA->BaseTxt()) label->SetText(HelpDialogPresenter::LabelClose);
    if (view->_body) view->_body->GetGameObject().SetActive(false);
    if (view->_imgBody) view->_imgBody->GetGameObject().SetActive(false);
    return view;
}

// Makes the part both help buttons share: size, coloured image, left-aligned label and the
// CommonButton. The label starts labelInset from the left, 36 for a category and 72 for an entry,
// which indents entries under their category; the 80 on the right leaves room at the end where the
// category's arrow sits.
Engine::Ref<CommonButton> MakeButtonFace(GameObject& root, float width, float height, Color face, float labelInset) {
    auto rect = root.GetComponent<Engine::RectTransform>();
    if (!rect) rect = root.AddComponent<Engine::RectTransform>();
    UI::Place::Center(width, height).ApplyTo(*rect);
    auto image = root.AddComponent<UI::Image>();
    image->SetColor(face);
    // The label's colour is chosen by comparing faces, so a category must be made with
    // CategoryFace itself; another colour gets the normal text colour.
    const Color labelColor = face == CategoryFace ? LmrConst::ColorFontEnable : TextColor;
    UI::MakeText(root, "Text", UI::Place::Stretch(labelInset, 0, 80, 0), "", LabelFontSize, labelColor,
                 UI::TextAnchor::MiddleLeft);
    return root.AddComponent<CommonButton>();
}

// A template already under the path is kept, so calling Register again does not replace these
// four.
template <class T>
void EnsureTemplate(const char* path, T builder) {
    if (!Engine::Resources::LoadTemplate(path)) Engine::Resources::RegisterTemplate(path, builder);
}

}  // namespace

// Tests each pixel's centre: it is filled when its distance from the middle line is at most the
// width left at that point, 1 - u. For size 44 pointing right, row 0 has v = 0.977 and fills only
// x = 0; row 21 has v = 0.023 and fills x = 0 to 42.
Engine::SpritePtr HelpSetup::TriangleSprite(const std::string& name, int size, Pointing pointing, Color color) {
    // Starts as zero bytes, so the pixels skipped below stay fully transparent.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // u runs from the base (0) to the tip (1); v is the distance from the middle line (0 to 1 at the edge).
            float u = 0, v = 0;
            const float fx = (x + 0.5f) / size, fy = (y + 0.5f) / size;  // rows from the top
            switch (pointing) {
                case Pointing::Up: u = 1 - fy, v = std::fabs(fx - 0.5f) * 2; break;
                case Pointing::Down: u = fy, v = std::fabs(fx - 0.5f) * 2; break;
                case Pointing::Right: u = fx, v = std::fabs(fy - 0.5f) * 2; break;
            }
            if (v > 1 - u) continue;
            std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            px[0] = byte(color.r), px[1] = byte(color.g), px[2] = byte(color.b), px[3] = byte(color.a);
        }
    return Engine::Sprite::FromPixels(name, size, size, std::move(pixels));
}

void HelpSetup::BuildCategoryBtn(GameObject& root) {
    auto help = root.AddComponent<HelpBtn>();
    help->_btnOpen = MakeButtonFace(root, 600, CategoryHeight, CategoryFace, 36);
    help->_imgArrow = UI::MakeImage(root, "Arrow", UI::Place::Anchored({1, 0.5f}, 44, 44, -40, 0), Color::White(),
                                    TriangleSprite("help_arrow", 44, Pointing::Right, Color::White()));
    help->_imgArrow->SetRaycastTarget(false);
}

void HelpSetup::BuildSubBtn(GameObject& root) {
    auto help = root.AddComponent<HelpBtn>();
    help->_btnOpen = MakeButtonFace(root, 600, EntryHeight, EntryFace, 72);
}

void HelpSetup::BuildHelpListDialog(GameObject& root) {
    auto view = BuildFrame<HelpListDialogView>(root);
    view->_scrollRect = UI::MakeScrollView(view->_rctBackground, "HelpScroll",
                                           UI::Place::Stretch(Inset, AreaBottom, Inset, AreaTop), {0, 0});
    view->_itemParent = view->_scrollRect->Content();
    // FitContent looks for this layout group on the item parent and returns without sizing the
    // content when there is none.
    auto layout = view->_itemParent->GetGameObject().AddComponent<UI::VerticalLayoutGroup>();
    layout->SetSpacing(ListSpacing);
    layout->SetChildControlWidth(true);
    layout->SetChildAlignment(UI::TextAnchor::UpperCenter);
    view->prefHelpCategoryBtn = Template(HelpCategoryBtnPath);
    view->prefHelpSubBtn = Template(HelpSubBtnPath);
}

void HelpSetup::BuildHelpDialog(GameObject& root) {
    auto view = BuildFrame<HelpDialogView>(root);
    // Button A's picture carries its colour type's colour: the face itself stays white.
    if (view->_btnA)
        if (auto face = view->_btnA->BaseImg()) face->SetColor(Color::White());
    view->_imgHelp = UI::MakeImage(view->_rctBackground, "HelpPicture",
                                   UI::Place::Anchored({0.5f, 1}, PictureSize, PictureSize, 0, -PictureTop));
    view->_imgHelp->GetGameObject().SetActive(false);
    // The text area starts 104 + 320 + 24 = 448 below the top, so that it clears the picture; its
    // height is 1226 - 156 - 448 = 622 with or without a picture.
    view->_scrollRect = UI::MakeScrollView(view->_rctBackground, "HelpScroll",
                                           UI::Place::Stretch(Inset, AreaBottom, Inset, AreaTop + PictureSize + 24),
                                           {0, 0});
    // Height 0 is only a start: SetParameters sets it from the measured text.
    view->_txtHelp = UI::MakeText(view->_scrollRect->Content(), "HelpText", UI::Place::Top(0), "", PageFontSize,
                                  TextColor, UI::TextAnchor::UpperLeft);
}

void HelpSetup::Register() {
    CommonDialogTemplates::RegisterTemplates();
    // The button templates come before the list dialog, whose builder looks them up through
    // Template.
    EnsureTemplate(HelpCategoryBtnPath, BuildCategoryBtn);
    EnsureTemplate(HelpSubBtnPath, BuildSubBtn);
    EnsureTemplate(HelpListDialogPath, BuildHelpListDialog);
    EnsureTemplate(HelpDialogPath, BuildHelpDialog);
    TutorialSetup::Register();
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "HelpList", [] {
        if (auto list = Orvane::Events::GetReference<HelpListDialogPresenter>()) list->OpenHelpListDialog();
    });
}

HelpSetup::Presenters HelpSetup::PlaceInHome(GameObject& root) {
    Engine::Ref<GameObject> holder = UI::MakeRect(root, "HelpDialogs", UI::Place::Fill())->GameObjectRef();
    Presenters presenters;
    Engine::Ref<GameObject> list = Engine::Instantiate(Template(HelpListDialogPath), holder.Get());
    presenters.List = GameObject::Create("HelpListDialogPresenter", holder.Get())->AddComponent<HelpListDialogPresenter>();
    // The view must be set before the presenter is initialised:
    // HelpListDialogPresenter::Initialize builds no buttons when _dialogView is empty.
    presenters.List->_dialogView = list->GetComponent<HelpListDialogView>();
    presenters.List->_view = presenters.List->_dialogView;
    Engine::Ref<GameObject> page = Engine::Instantiate(Template(HelpDialogPath), holder.Get());
    presenters.Page = GameObject::Create("HelpDialogPresenter", holder.Get())->AddComponent<HelpDialogPresenter>();
    presenters.Page->_dialogView = page->GetComponent<HelpDialogView>();
    presenters.Page->_view = presenters.Page->_dialogView;
    return presenters;
}
