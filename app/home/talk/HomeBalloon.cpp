/*
 * Counts the show time down each frame and derives the balloon's scale from it, so a new text only
 * resets the timer.
 */
#include "app/home/talk/HomeBalloon.h"

#include <algorithm>

#include "app/common/state/LmrConst.h"
#include "platform/engine/Time.h"

void HomeBalloon::SetText(const std::string& talk) {
    if (_txtTalk) _txtTalk->SetText(talk);
    _leftSec = LmrConst::HomeTalkShowSec;
    _scale = 0;
    GetTransform().SetLocalScale({0, 0, 0});
    GetGameObject().SetActive(true);
}

void HomeBalloon::Update() {
    ComponentBase::Update();
    const float elapsed = LmrConst::HomeTalkShowSec - _leftSec;
    const float perSec = 1.0f / ScaleSec;
    // With 0.05 s elapsed the scale is 0.05 * 10 = 0.5.
    if (elapsed < ScaleSec) _scale = std::min(elapsed * perSec, 1.0f);
    else if (_leftSec < ScaleSec) _scale = std::min(_leftSec * perSec, 1.0f);
    else _scale = 1;
    GetTransform().SetLocalScale({_scale, _scale, _scale});
    GetGameObject().SetActive(_leftSec > 0);
    // Subtracted last, so the first frame after SetText still draws scale 0.
    _leftSec -= Engine::Time::DeltaTime();
}
