/*
 * Turns pointer callbacks into two position subjects and keeps the event object behind the latest
 * one.
 */
#include "app/common/ui/SpriteEvent.h"

#include "platform/engine/GameObject.h"

namespace {
std::shared_ptr<Engine::PointerEventData> Share(Engine::PointerEventData& data) {
    // The lock is empty when no shared_ptr owns the event; a copy is kept then, which does not
    // follow later changes to the original.
    auto shared = data.weak_from_this().lock();
    return shared ? shared : std::make_shared<Engine::PointerEventData>(data);
}
}  // namespace

void SpriteEvent::Start() { _boxCollider = GetComponent<Engine::BoxCollider2D>(); }

Rx::Observable<Engine::Vector2> SpriteEvent::OnTouchPressAsObservable() const {
    return Rx::Observable<Engine::Vector2>(_subTouchPress).Merge(Rx::Observable<Engine::Vector2>(_subTouchBegin));
}

void SpriteEvent::OnPointerDown(Engine::PointerEventData& data) {
    // Set before OnNext, so subscribers already find the current event in EventData.
    EventData = Share(data);
    _subTouchBegin.OnNext(data.position);
}

void SpriteEvent::OnPointerUp(Engine::PointerEventData&) { EventData.reset(); }

void SpriteEvent::OnPointerEnter(Engine::PointerEventData& data) {
    EventData = Share(data);
    _subTouchPress.OnNext(data.position);
}
