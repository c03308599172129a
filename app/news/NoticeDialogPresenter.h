#pragma once
// The news dialog's presenter, one in the title scene and one in the home scene. OpenDialog opens the list: at
// once on the home scene (the list as last built), after the logged-out list call on the title. At the title's
// start IsForceDisplayNotice and OpenDialogForceDisplayNotice show the forced articles one after another, each
// opened on its body; the close button leads to the next.
//
// A read that fails (its error dialog is the call queue's) leaves a tapped row's list on screen, and in the
// forced chain goes on to the next forced article as the close button would. The chain ends when the next id is
// one it has already taken, so that a list naming an article twice shows it once.

#include <cstdint>
#include <vector>

#include "app/news/NoticeDialogModel.h"
#include "app/news/NoticeDialogView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class NoticeDialogPresenter : public Orvane::PresenterBase {
public:
    // Opens the dialog in the home scene, or fetches the logged-out list and opens once it has arrived in the
    // title scene; in any other scene Sys::InvalidOperationException.
    void OpenDialog();
    // Fetches the logged-out list (its outcome is not consulted) and answers whether the list holds a forced
    // article.
    Tasks::Task<bool> IsForceDisplayNotice();
    // Shows the first forced article; completes once it is on screen (or the chain found nothing to show).
    Tasks::Task<void> OpenDialogForceDisplayNotice();
    bool IsCompleteForceDisplayNotice() const { return _isCompleteForceDisplayNotice; }

    // Authored by the scene builder.
    Engine::Ref<NoticeDialogModel> _model;
    Engine::Ref<NoticeDialogView> _view;

protected:
    // Binds the tabs and the rows, initialises the model, then reports ready.
    void Initialize() override;

private:
    void ChangeTab(NoticeDialogModel::NewsTabType tabType);
    void Open();
    Tasks::Task<void> GetNewsLogout();
    Tasks::Task<void> ReadNews(std::int32_t newsId);
    Tasks::Task<void> InternalOpenDialogForceDisplayNotice(std::int32_t newsId);
    void OnCloseForceDisplayNotice(std::int32_t newsId);

    bool _isCompleteForceDisplayNotice = false;
    std::vector<std::int32_t> _forceDisplayTaken;  // the ids this chain has taken, in order
};
