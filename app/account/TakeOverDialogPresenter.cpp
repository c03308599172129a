/*
 * Carries a click on game start through to the completion dialog. The handler attached in
 * Initialize passes the typed texts to ButtonGameStart, which leaves GameStart awaiting the
 * model's task while the dialog closes. GameStart holds no presenter, so the completion dialog
 * does not depend on the presenter still being there.
 */
#include "app/account/TakeOverDialogPresenter.h"

#include "app/account/AccountTexts.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"

namespace {

// The task is taken by value, so this coroutine owns it until it finishes.
Tasks::Task<void> GameStart(Tasks::Task<bool> takeOver) {
    const bool done = co_await takeOver;
    if (!done) co_return;
    // Set before the completion dialog opens, because that dialog's button starts the scene change
    // after which the flag is needed.
    RuntimeData::Instance().IsDownload = true;
    TakeOverDialogPresenter::OpenCompletionDialog();
}

}  // namespace

void TakeOverDialogPresenter::Initialize() {
    if (_view) {
        // The view stays hidden until OpenDialog is called.
        _view->GetGameObject().SetActive(false);
        Engine::Ref<TakeOverDialogPresenter> self(this);
        if (_view->_btnGameStart) {
            _view->_btnGameStart->OnClickAsObservable()
                .Subscribe([self] {
                    if (!self || !self->_view) return;
                    // The texts are read while the dialog is still open, then it closes without
                    // waiting for the answer.
                    self->ButtonGameStart(self->_view->GetTakeOverId(), self->_view->GetTakeOverPass());
                    self->_view->Close();
                })
                .AddTo(this);
        }
    }
    SetIsInitialized(true);
}

void TakeOverDialogPresenter::OpenDialog() {
    if (!_view || !_model) return;
    _view->Open(_model->Param(), {});
}

void TakeOverDialogPresenter::ButtonGameStart(std::string takeOverId, std::string takeOverPass) {
    if (!_model) return;
    TaskExtension::Forget(GameStart(_model->TakeOverDataByTakeOverCode(std::move(takeOverId), std::move(takeOverPass))));
}

void TakeOverDialogPresenter::OpenCompletionDialog() {
    CommonDialog::Open<CommonDialogView>(
        AccountTexts::Text(TEXT_KEY_TAKE_OVER_COMPLETE), AccountTexts::Text(TEXT_KEY_TAKE_OVER_COMPLETE_TEXT),
        [](const Engine::Ref<Orvane::DialogButton>&) {
            CommonDialog::Close<CommonDialogView>();
            // The scene manager may be absent; the dialog has closed by then and no scene change
            // follows.
            if (auto scenes = SceneManager::Instance()) scenes->ChangeScene(SceneConst::Scene::Logo, true);
        });
}
