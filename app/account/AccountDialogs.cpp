/*
 * Builds the account dialogs of the title and home scenes and wires each presenter to its view and
 * model. A build makes sure that the templates exist, creates one canvas layer under the scene
 * root, places the views from their templates and then adds models and presenters as sibling
 * objects. The presenters come back to the caller in a Title or Home record. Each build call makes
 * a new layer with a complete new set of dialogs, so one call per scene root is enough.
 */
#include "app/account/AccountDialogs.h"

#include <string>

#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

// A template already found under the path is kept, so a later build does not replace it;
// RegisterTemplates, in contrast, registers without looking.
void EnsureTemplate(const char* path, Engine::Prefab::Builder builder) {
    if (!Engine::Resources::LoadTemplate(path)) Engine::Resources::RegisterTemplate(path, std::move(builder));
}

// Covers all five dialogs whichever scene is built, so either builder can run first.
void EnsureTemplates() {
    EnsureTemplate(RequestTakeOverCodeDialogView::TemplatePath, RequestTakeOverCodeDialogView::Build);
    EnsureTemplate(GetTakeOverCodeDialogView::TemplatePath, GetTakeOverCodeDialogView::Build);
    EnsureTemplate(TakeOverDialogView::TemplatePath, TakeOverDialogView::Build);
    EnsureTemplate(TakeOverExtDialogView::TemplatePath, TakeOverExtDialogView::Build);
    EnsureTemplate(TakeOverSignInDialogView::TemplatePath, TakeOverSignInDialogView::Build);
}

Engine::GameObject& MakeLayer(Engine::GameObject& sceneRoot) {
    auto canvas = Engine::UI::MakeCanvas("AccountDialogs", 0, &sceneRoot);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    return canvas->GetGameObject();
}

// The view made from its template under the layer.
template <class TView>
Engine::Ref<TView> Place(Engine::GameObject& layer) {
    // Relies on EnsureTemplates having run. A path that still gives no template throws here,
    // naming the path, instead of passing an empty prefab to Instantiate.
    auto prefab = Engine::Resources::LoadTemplate(TView::TemplatePath);
    if (!prefab) throw Sys::InvalidOperationException(std::string("no template ") + TView::TemplatePath);
    Engine::Ref<Engine::GameObject> view = Engine::Instantiate(prefab, &layer);
    return view->GetComponent<TView>();
}

// Puts the component on a fresh object of its own, so models and presenters stay outside the view
// hierarchies.
template <class TComponent>
Engine::Ref<TComponent> Make(Engine::GameObject& layer, const char* name) {
    return Engine::GameObject::Create(name, &layer)->AddComponent<TComponent>();
}

}  // namespace

void AccountDialogs::RegisterTemplates() {
    Engine::Resources::RegisterTemplate(RequestTakeOverCodeDialogView::TemplatePath, RequestTakeOverCodeDialogView::Build);
    Engine::Resources::RegisterTemplate(GetTakeOverCodeDialogView::TemplatePath, GetTakeOverCodeDialogView::Build);
    Engine::Resources::RegisterTemplate(TakeOverDialogView::TemplatePath, TakeOverDialogView::Build);
    Engine::Resources::RegisterTemplate(TakeOverExtDialogView::TemplatePath, TakeOverExtDialogView::Build);
    Engine::Resources::RegisterTemplate(TakeOverSignInDialogView::TemplatePath, TakeOverSignInDialogView::Build);
}

AccountDialogs::Title AccountDialogs::BuildTitle(Engine::GameObject& sceneRoot) {
    EnsureTemplates();
    Engine::GameObject& layer = MakeLayer(sceneRoot);
    Title title;

    auto chooserView = Place<TakeOverExtDialogView>(layer);
    auto chooserModel = Make<TakeOverExtDialogModel>(layer, "TakeOverExtDialogModel");
    title.chooser = Make<TakeOverExtDialogPresenter>(layer, "TakeOverExtDialogPresenter");
    // The same view goes into both _dialogView and _view here, and the two must stay in step.
    title.chooser->_dialogView = chooserView;
    title.chooser->_dialogModel = chooserModel;
    title.chooser->_view = chooserView;

    auto entryView = Place<TakeOverDialogView>(layer);
    auto entryModel = Make<TakeOverDialogModel>(layer, "TakeOverDialogModel");
    title.codeEntry = Make<TakeOverDialogPresenter>(layer, "TakeOverDialogPresenter");
    // This presenter is wired through _view and _model alone, unlike the others, which also take
    // the _dialogView and _dialogModel pair.
    title.codeEntry->_view = entryView;
    title.codeEntry->_model = entryModel;
    return title;
}

AccountDialogs::Home AccountDialogs::BuildHome(Engine::GameObject& sceneRoot) {
    EnsureTemplates();
    Engine::GameObject& layer = MakeLayer(sceneRoot);
    Home home;

    auto accountView = Place<TakeOverSignInDialogView>(layer);
    auto accountModel = Make<TakeOverSignInDialogModel>(layer, "TakeOverSignInDialogModel");
    home.account = Make<TakeOverSignInDialogPresenter>(layer, "TakeOverSignInDialogPresenter");
    home.account->_dialogView = accountView;
    home.account->_dialogModel = accountModel;
    home.account->_view = accountView;

    auto passwordView = Place<RequestTakeOverCodeDialogView>(layer);
    auto passwordModel = Make<RequestTakeOverCodeDialogModel>(layer, "RequestTakeOverCodeDialogModel");
    home.password = Make<RequestTakeOverCodeDialogPresenter>(layer, "RequestTakeOverCodeDialogPresenter");
    home.password->_dialogView = passwordView;
    home.password->_dialogModel = passwordModel;
    home.password->_view = passwordView;

    auto codeView = Place<GetTakeOverCodeDialogView>(layer);
    auto codeModel = Make<GetTakeOverCodeDialogModel>(layer, "GetTakeOverCodeDialogModel");
    home.code = Make<GetTakeOverCodeDialogPresenter>(layer, "GetTakeOverCodeDialogPresenter");
    // GetTakeOverCodeDialogPresenter::Initialize binds the buttons of _dialogView, so this
    // reference must be set before Initialize runs. _dialogModel matters later: without it,
    // re-generating closes the dialog and requests nothing.
    home.code->_dialogView = codeView;
    home.code->_dialogModel = codeModel;
    home.code->_view = codeView;
    return home;
}
