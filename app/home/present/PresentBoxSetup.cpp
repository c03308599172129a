/*
 * Registers the present box's two templates and assembles the box under a given root. One view
 * instance is shared by the dialog presenter and the box's presenter, so both act on the same
 * dialog.
 */
#include "app/home/present/PresentBoxSetup.h"

#include "framework/DialogPresenter.h"
#include "platform/engine/Resources.h"

namespace {

void EnsureTemplate(const char* path, Engine::Prefab::Builder builder) {
    if (!Engine::Resources::LoadTemplate(path)) Engine::Resources::RegisterTemplate(path, std::move(builder));
}

}  // namespace

void PresentBoxSetup::RegisterTemplates() {
    // The row goes first because the box's builder loads the row template and throws when it finds
    // none; swapping the two could break the build.
    EnsureTemplate(PresentPanelView::TemplatePath, PresentPanelView::Build);
    EnsureTemplate(PresentBoxView::TemplatePath, PresentBoxView::Build);
}

Engine::Ref<PresentBoxPresenter> PresentBoxSetup::PlaceInHome(Engine::GameObject& root) {
    RegisterTemplates();
    auto holder = Engine::GameObject::Create("PresentBox", &root);
    Engine::Ref<Engine::GameObject> viewObject =
        Engine::Instantiate(Engine::Resources::LoadTemplate(PresentBoxView::TemplatePath), holder.Get());
    auto view = viewObject->GetComponent<PresentBoxView>();
    auto dialogPresenter = Engine::GameObject::Create("PresentBoxDialogPresenter", holder.Get())->AddComponent<Orvane::DialogPresenter>();
    dialogPresenter->_view = view;
    auto presenter = holder->AddComponent<PresentBoxPresenter>();
    presenter->_model = holder->AddComponent<PresentBoxModel>();
    presenter->_view = view;
    return presenter;
}
