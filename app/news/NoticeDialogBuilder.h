#pragma once
// Places the news dialog in a scene: the view (from its template, on its own canvas) and an object "NoticeDialog"
// with the model and the presenter, under the scene's root. The title and the home scene builders call it once.
//
//   auto notice = NoticeDialogBuilder::Build(root);
//   notice->OpenDialog();

#include "app/news/NoticeDialogPresenter.h"
#include "platform/engine/GameObject.h"

class NoticeDialogBuilder {
public:
    // Registers the dialog's and the row's templates (a template already registered stays as it is).
    static void RegisterTemplates();
    // Registers the templates when needed, then places the dialog.
    static Engine::Ref<NoticeDialogPresenter> Build(Engine::GameObject& sceneRoot);
};
