/*
 * Assembles the news dialog from two parts, a view instantiated from its template and a separate
 * object carrying the model and presenter, and joins them through the presenter's references.
 */
#include "app/news/NoticeDialogBuilder.h"

#include "platform/engine/Resources.h"

namespace {

void EnsureTemplate(const char* path, Engine::Prefab::Builder builder) {
    if (!Engine::Resources::LoadTemplate(path)) Engine::Resources::RegisterTemplate(path, std::move(builder));
}

}  // namespace

void NoticeDialogBuilder::RegisterTemplates() {
    EnsureTemplate(NoticeDialogItem::TemplatePath, NoticeDialogItem::Build);
    EnsureTemplate(NoticeDialogView::TemplatePath, NoticeDialogView::Build);
}

Engine::Ref<NoticeDialogPresenter> NoticeDialogBuilder::Build(Engine::GameObject& sceneRoot) {
    // Must come first, since the template loaded below goes straight into Instantiate.
    RegisterTemplates();
    Engine::Ref<Engine::GameObject> viewObject =
        Engine::Instantiate(Engine::Resources::LoadTemplate(NoticeDialogView::TemplatePath), &sceneRoot);
    auto holder = Engine::GameObject::Create("NoticeDialog", &sceneRoot);
    auto model = holder->AddComponent<NoticeDialogModel>();
    auto presenter = holder->AddComponent<NoticeDialogPresenter>();
    // Set after AddComponent has returned, so code that runs while the presenter is being added
    // cannot rely on these references.
    presenter->_model = model;
    presenter->_view = viewObject->GetComponent<NoticeDialogView>();
    return presenter;
}
