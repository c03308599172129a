#pragma once
// Drives the fade view of its scene; the scene manager finds it on the event bus.

#include "app/common/scenes/SceneFadeView.h"
#include "framework/PresenterBase.h"

class SceneFadePresenter final : public Orvane::PresenterBase {
public:
    void FadeIn();   // reveal: target 0
    void FadeOut();  // cover: target 1
    Engine::Ref<SceneFadeView> View() const { return _view; }

    Engine::Ref<SceneFadeView> _view;  // authored

protected:
    void Initialize() override;
};
