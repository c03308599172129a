/*
 * Animates the cover in two linked steps: a per-frame update moves the opacity toward the target,
 * and the opacity's subscriber repaints the cover. SetFade changes only the target, so it shows no
 * effect until Initialize has set up both subscriptions.
 */
#include "app/common/scenes/SceneFadeView.h"

#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void SceneFadeView::Initialize(bool showFade) {
    _alphaTarget = showFade ? 1.0f : 0.0f;
    if (_imgFill) _imgFill->SetEnabled(showFade);
    if (_objAnimation) _objAnimation->SetActive(showFade);
    Rx::EveryUpdate()
        .Subscribe([this] {
            const float alpha = _alpha.Value();
            // A 0.02 s frame gives a step of 0.1. MoveTowards does not overshoot, so the opacity
            // lands exactly on 0 or 1, which the comparisons in OnAlpha need.
            if (_alphaTarget != alpha)
                _alpha.SetValue(Engine::Mathf::MoveTowards(alpha, _alphaTarget, Engine::Time::DeltaTime() * 5.0f));
        })
        .AddTo(this);
    _alpha.Subscribe([this](const float& alpha) { OnAlpha(alpha); }).AddTo(this);
}

void SceneFadeView::OnAlpha(float alpha) {
    _color.a = alpha;
    if (_imgFill) {
        _imgFill->SetColor(_color);
        _imgFill->SetEnabled(alpha != 0.0f);
    }
    if (_objAnimation) _objAnimation->SetActive(alpha >= 1.0f);
}
