#include "app/title/title/TitleScene.h"

#include "app/account/AccountDialogs.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/news/NoticeDialogBuilder.h"
#include "app/title/download/DownloadScene.h"
#include "app/title/title/AskTermsDialogView.h"
#include "app/title/title/TitleMenuDialogView.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/DialogPresenter.h"
#include "framework/Events.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

// The view made from its template (registered once) under parent, with a dialog presenter of its own.
template <class TView>
void PlaceDialog(Engine::GameObject& parent, const char* presenterName) {
    if (!Engine::Resources::LoadTemplate(TView::TemplatePath))
        Engine::Resources::RegisterTemplate(TView::TemplatePath, TView::Build);
    Engine::Ref<Engine::GameObject> object = Engine::Instantiate(Engine::Resources::LoadTemplate(TView::TemplatePath), &parent);
    auto presenter = Engine::GameObject::Create(presenterName, &parent)->AddComponent<Orvane::DialogPresenter>();
    presenter->_view = object->GetComponent<TView>();
}

}  // namespace

void TitleScene::Build(Engine::GameObject& root) {
    auto view = TitleView::Build(root);
    auto screen = Engine::GameObject::Create("Title", &root);
    auto model = screen->AddComponent<TitleModel>();
    auto presenter = screen->AddComponent<TitlePresenter>();
    presenter->_model = model;
    presenter->_view = view;
    DownloadScene::Build(root);
    NoticeDialogBuilder::Build(root);
    // The take-over chooser and the code-entry dialog.
    AccountDialogs::BuildTitle(root);
    // The common dialog (version-up, maintenance, cache clear, support), the scroll dialog (the terms of use and
    // the privacy policy, above the terms dialog) and the call queue's error dialog.
    CommonDialogTemplates::Build(root);
    // The title menu and the terms dialog.
    Engine::Ref<Engine::GameObject> dialogs = Engine::UI::MakeRect(root, "TitleDialogs", Engine::UI::Place::Fill())->GameObjectRef();
    PlaceDialog<TitleMenuDialogView>(*dialogs, "TitleMenuDialogPresenter");
    PlaceDialog<AskTermsDialogView>(*dialogs, "AskTermsDialogPresenter");
}

void TitleScene::OpenNotice() {
    if (auto title = Orvane::Events::GetReference<TitlePresenter>()) title->OpenNoticeOnceStarted().Forget();
}

void TitleScene::OpenTakeOverExt() {
    if (auto chooser = Orvane::Events::GetReference<TakeOverExtDialogPresenter>()) chooser->OpenDialog();
}
