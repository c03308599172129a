#pragma once
// The cut-in editor's presenter: it reports the scene as CutInEdit, makes the master data ready through the
// model and then initialises the form and binds it; when the master data cannot be made ready it logs
// "初期化失敗" and changes to the title, staying uninitialised. Play full: the fever-start jingle, the cut-in
// dialog's fever start with the form's record forced, 2 s, then (when it was shown) the win jingle and the fever
// end with the same record. Play after: the win jingle and the fever end alone. Back: the home scene.

#include "app/home/devtools/CutInEditModel.h"
#include "app/home/devtools/CutInEditView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class CutInEditPresenter final : public Orvane::PresenterBase {
public:
    // Seconds between the fever-start cut-in and the fever end of play full.
    static constexpr double PlayFullPauseSec = 2;

    void OnInitializedScene() override;

    Tasks::Task<void> PlayFull(CutInData cutIn);
    void PlayAfter(const CutInData& cutIn);

    // Authored by the scene builder.
    Engine::Ref<CutInEditModel> _model;
    Engine::Ref<CutInEditView> _view;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> InitializeAsync();
    void BindViewEvents();
};
