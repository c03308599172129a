#pragma once
// Pointer events on a 2D sprite with a box collider as position streams (screen pixels). A fresh touch on the
// sprite delivers enter and then down, so OnTouchPressAsObservable sees two items for it; a finger sliding onto
// the sprite delivers one (enter). EventData holds the latest down or enter event until a pointer-up reaches
// this object (the up goes to the object the press began on); pointer exit is not handled.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Physics2D.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class SpriteEvent : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerEnterHandler {
public:
    Rx::Observable<Engine::Vector2> OnTouchBeginAsObservable() const { return _subTouchBegin; }
    // Enter and down positions merged (a new merged stream per call).
    Rx::Observable<Engine::Vector2> OnTouchPressAsObservable() const;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerEnter(Engine::PointerEventData& data) override;

    std::shared_ptr<Engine::PointerEventData> EventData;
    Engine::Ref<Engine::BoxCollider2D> BoxCollider2D() const { return _boxCollider; }

protected:
    void Start() override;

private:
    Rx::Subject<Engine::Vector2> _subTouchBegin;
    Rx::Subject<Engine::Vector2> _subTouchPress;
    Engine::Ref<Engine::BoxCollider2D> _boxCollider;
};
