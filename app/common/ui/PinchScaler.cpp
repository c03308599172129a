/*
 * Turns the distance between two touches into a zoom. Start records the grid's zoom-1 cell size
 * and position, the first frame of a pinch fixes a reference distance, and later frames divide by
 * it. With fewer than two touches EaseStep takes over.
 */
#include "app/common/ui/PinchScaler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace Orvane {

void PinchScaler::Apply(float s) {
    if (_content) {
        _content->SetCellSize(_defauldCellSize * s);
        _content->GetTransform().SetLocalPosition(_center * s);
    }
    if (_wrapper) _wrapper->SetLocalScale({s, s, 1});
}

void PinchScaler::Start() {
    if (_content) {
        _contentRect = _content->GetComponent<Engine::RectTransform>();
        _defauldCellSize = _content->CellSize();
        // Dividing by the zoom gives the zoom-1 position that Apply multiplies again; a zoom of 0
        // cannot be undone.
        if (_scale != 0) _center = _content->GetTransform().LocalPosition() * (1.0f / _scale);
    }
    Apply(_scale);
    if (_contentRect) _contentRect->SetAnchoredPosition(_contentRect->AnchoredPosition() * _scale);
}

void PinchScaler::Update() {
    const int touches = Engine::Input::TouchCount();
    if (!_isPinch && touches == 2) {
        _isPinch = true;
        if (_content && _scale != 0) _center = _content->GetTransform().LocalPosition() * (1.0f / _scale);
        const float distance = Engine::Vector2::Distance(Engine::Input::GetTouch(0).position,
                                                         Engine::Input::GetTouch(1).position);
        // Fingers 300 apart at zoom 1.5 give 200, so the zoom starts without a jump, and spreading
        // to 400 gives 2.
        _maxDistance = _scale != 0 ? distance / _scale : 0;
    }
    if (touches < 2) {
        _isPinch = false;
        EaseStep();
        return;
    }
    if (_maxDistance <= 0) return;  // two fingers on one point: no zoom to derive
    const float distance =
        Engine::Vector2::Distance(Engine::Input::GetTouch(0).position, Engine::Input::GetTouch(1).position);
    _scale = _rangeScale.Clamp(distance / _maxDistance);
    Apply(_scale);
}

void PinchScaler::EaseStep() {
    const float target = _rangeLimitedScale.Clamp(_scale);
    if (_scale == target) return;
    if (_tweenSecond > 0) {
        // From 3 towards 2, a 0.02 s frame with 0.2 s closes a tenth of the gap: 2.9.
        _scale += (target - _scale) * Engine::Time::DeltaTime() / _tweenSecond;
        Apply(_scale);
    }
}

}  // namespace Orvane
