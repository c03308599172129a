#pragma once
// The music player scene's presenter: it reports the scene as LmrPod (the scene service then keeps the screen
// awake), initialises the model and the view, binds them both ways, counts the entered songs and fades the
// screen in. The home button pauses the music and changes to the home scene with a fade.

#include "app/pod/LmrPodModel.h"
#include "app/pod/LmrPodView.h"
#include "framework/PresenterBase.h"

class LmrPodPresenter final : public Orvane::PresenterBase {
public:
    // Authored by the scene builder.
    Engine::Ref<LmrPodModel> _model;
    Engine::Ref<LmrPodView> _view;

protected:
    void Initialize() override;

private:
    void BindModel();
    void BindView();
};
