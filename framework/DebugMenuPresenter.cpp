/*
 * Passes the meter's rate to the view each frame, starting only once Initialize has set the bound
 * flag.
 */
#include "framework/DebugMenuPresenter.h"

#include "framework/OrvaneFramework.h"
#include "platform/engine/Find.h"

namespace Orvane {

float DebugMenuPresenter::CurrentFrameRate() {
    // Looked up, never created: a scene without the framework object shows 0.
    const Engine::Ref<OrvaneFramework> framework = Engine::FindObjectOfType<OrvaneFramework>();
    if (!framework) return 0;
    const Engine::Ref<::FrameRate> meter = framework->FrameRate();
    return meter ? meter->Current() : 0.0f;
}

void DebugMenuPresenter::Initialize() {
    _isBound = true;
    SetIsInitialized(true);
}

void DebugMenuPresenter::Update() {
    PresenterBase::Update();
    // Without a view the framework object is not even searched for, as the lookup sits inside the
    // guarded call.
    if (_isBound && _view) _view->SetFrameRate(CurrentFrameRate());
}

}  // namespace Orvane
