/*
 * Update steps the opacity toward its target and passes each change through SetAlpha to OnAlpha,
 * but only after Initialize.
 */
#include "app/common/SceneFadeView.h"

#include "platform/engine/Time.h"

void SceneFadeView::Initialize(bool showFade) {
    _alphaTarget = showFade ? 1.0f : 0.0f;
    if (_imgFill) _imgFill->SetEnabled(showFade);
    if (_objAnimation) _objAnimation->SetActive(showFade);
    _following = true;
    // SetAlpha skips an unchanged opacity, so the current one is applied directly; at 0 this hides
    // the fill until Update raises it.
    OnAlpha(_alpha);
}

void SceneFadeView::Update() {
    ViewBase<>::Update();
    if (!_following || _alphaTarget == _alpha) return;
    SetAlpha(Engine::Mathf::MoveTowards(_alpha, _alphaTarget, Engine::Time::DeltaTime() * 5.0f));
}

void SceneFadeView::SetAlpha(float alpha) {
    if (alpha == _alpha) return;
    _alpha = alpha;
    OnAlpha(alpha);
}

void SceneFadeView::OnAlpha(float alpha) {
    _color.a = alpha;
    if (_imgFill) {
        _imgFill->SetColor(_color);
        _imgFill->SetEnabled(alpha != 0.0f);
    }
    if (_objAnimation) _objAnimation->SetActive(alpha >= 1.0f);
}
