/*
 * Registers the templates of the settings dialogs and places the dialogs with their presenters in
 * the home scene. Instances are made from loaded templates, so registration must come before
 * placing. PlaceInHome therefore registers too, and EnsureTemplate skips the paths already known.
 * The sorting order is part of a dialog's builder, so an instance comes with it.
 */
#include "app/home/settings/SettingsSetup.h"

#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneConst.h"
#include "app/home/notice/NoticeSetup.h"
#include "app/home/settings/ConfigDialogView.h"
#include "app/home/settings/SettingDialogView.h"
#include "framework/Events.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

// The first registration of a path wins; a later call with another builder changes nothing. This
// lets RegisterTemplates run more than once.
void EnsureTemplate(const char* path, Engine::Prefab::Builder builder) {
    if (!Engine::Resources::LoadTemplate(path)) Engine::Resources::RegisterTemplate(path, std::move(builder));
}

// The view's canvas sorts at `order` (the common layout's own order is that of the standard dialogs).
template <class TView>
void BuildAt(Engine::GameObject& root, int order) {
    // Build must run first, as it adds the view whose canvas is sorted below.
    TView::Build(root);
    if (auto view = root.GetComponent<TView>())
        if (view->_canvas) view->_canvas->SetSortingOrder(order);
}

// Puts the dialog and a new object for its presenter side by side under the parent, then links the
// presenter to the view. The path must already be registered, and its template must carry a TView.
template <class TView, class TPresenter>
Engine::Ref<TPresenter> Place(Engine::GameObject& parent, const char* path, const std::string& name) {
    Engine::Ref<Engine::GameObject> object = Engine::Instantiate(Engine::Resources::LoadTemplate(path), &parent);
    auto presenter = Engine::GameObject::Create(name, &parent)->AddComponent<TPresenter>();
    presenter->_view = object->GetComponent<TView>();
    return presenter;
}

}  // namespace

void SettingsSetup::RegisterTemplates() {
    NoticeSetup::RegisterTemplates();
    EnsureTemplate(SettingDialogView::TemplatePath,
                   [](Engine::GameObject& root) { BuildAt<SettingDialogView>(root, SettingSortingOrder); });
    EnsureTemplate(ConfigDialogView::TemplatePath,
                   [](Engine::GameObject& root) { BuildAt<ConfigDialogView>(root, SubDialogSortingOrder); });
    // CreditDialogView::Build loads this row template, so it has to be known by the time that
    // builder runs.
    EnsureTemplate(CreditItemView::TemplatePath, CreditItemView::Build);
    EnsureTemplate(CreditDialogView::TemplatePath,
                   [](Engine::GameObject& root) { BuildAt<CreditDialogView>(root, SubDialogSortingOrder); });
}

void SettingsSetup::Register() {
    RegisterTemplates();
    // "Home:Setting" and "Home:Config" open through the home presenter (HomeScreenSetup).
    AppSetup::RegisterOpener(SceneConst::Scene::Home, "Credit", [] {
        // The presenter is looked up when the opener runs, so it need not exist at registration;
        // without one nothing happens.
        if (auto credit = Orvane::Events::GetReference<CreditDialogPresenter>()) credit->OpenCreditDialog();
    });
}

SettingsSetup::Placed SettingsSetup::PlaceInHome(Engine::GameObject& root) {
    RegisterTemplates();
    // The notice presenter first: the settings menu attaches its news badge when it wakes up.
    NoticeSetup::Place(root);
    Engine::Ref<Engine::GameObject> holder =
        Engine::UI::MakeRect(root, "SettingDialogs", Engine::UI::Place::Fill())->GameObjectRef();
    Placed placed;
    placed.Setting = Place<SettingDialogView, Orvane::DialogPresenter>(*holder, SettingDialogView::TemplatePath,
                                                                       "SettingDialogPresenter");
    placed.Config = Place<ConfigDialogView, Orvane::DialogPresenter>(*holder, ConfigDialogView::TemplatePath,
                                                                     "ConfigDialogPresenter");
    placed.Credit = Place<CreditDialogView, CreditDialogPresenter>(*holder, CreditDialogView::TemplatePath,
                                                                   "CreditDialogPresenter");
    // The credits' presenter prepares nothing: its view waits hidden until it is opened.
    if (auto view = placed.Credit->_view) {
        // The presenter has two references to the same dialog: _view from Place and this one of
        // the credits' own type. Both must be set before the view is hidden and waits for its
        // opening.
        placed.Credit->_dialogView = view->GetComponent<CreditDialogView>();
        view->GetGameObject().SetActive(false);
    }
    return placed;
}
