#pragma once
// The presenter of a scene whose screen has not been built yet: it reports its root and scene number to the
// scene manager at start-up, as every scene presenter does, and reveals the scene once all its presenters are
// ready.

#include "app/common/scenes/SceneConst.h"
#include "framework/PresenterBase.h"

class EmptyScenePresenter final : public Orvane::PresenterBase {
public:
    SceneConst::Scene _scene = SceneConst::Scene::Logo;  // authored
    void OnInitializedScene() override;

protected:
    void Initialize() override;
};
