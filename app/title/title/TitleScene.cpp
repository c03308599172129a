#include "app/title/title/TitleScene.h"

#include "app/common/account/AccountDialogs.h"
#include "app/common/news/NoticeDialogBuilder.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/title/download/DownloadScene.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/Events.h"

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
    // The common dialog (version-up, maintenance), the scroll dialog and the call queue's error dialog.
    CommonDialogTemplates::Build(root);
}

void TitleScene::OpenNotice() {
    if (auto title = Orvane::Events::GetReference<TitlePresenter>()) title->OpenNoticeOnceStarted().Forget();
}

void TitleScene::OpenTakeOverExt() {
    if (auto chooser = Orvane::Events::GetReference<TakeOverExtDialogPresenter>()) chooser->OpenDialog();
}
