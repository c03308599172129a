/*
 * Polls the pointer each frame and restarts one reused effect object at the tapped place. The
 * object is inactive between taps: Start hides it, a tap shows it, and the completion handler
 * hides it again.
 */
#include "app/common/ui/TapEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace Orvane {

void TapEffect::Start() {
    Engine::GameObject& root = GetGameObject().Root();
    Engine::Object::DontDestroyOnLoad(&root);
    if (_tapEffectAnimation) _tapEffectAnimation->GetGameObject().SetActive(false);
}

void TapEffect::Update() {
    if (!_tapEffectAnimation || !_camera || !Engine::Input::GetMouseButtonDown(0)) return;
    Engine::GameObject& effect = _tapEffectAnimation->GetGameObject();
    effect.SetActive(true);
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    // The offset is added to the screen point: a forward of (0, 0, 1) adds (0, 0, 10), which
    // leaves x and y on the pointer's pixel and puts the depth into z.
    const Engine::Vector3 forward = _camera->Forward() * 10.0f;
    effect.GetTransform().SetPosition(_camera->ScreenToWorldPoint({mouse.x + forward.x, mouse.y + forward.y,
                                                                   mouse.z + forward.z}));
    auto& state = _tapEffectAnimation->AnimationState();
    state.ClearTracks();
    // The handler holds its own reference to the animation instead of this component, and tests it
    // before hiding the object.
    Engine::Ref<Skeleton::SkeletonAnimation> animation = _tapEffectAnimation;
    if (auto entry = state.SetAnimation(0, _animationName, false)) {
        entry->Complete.Add([animation](Skeleton::TrackEntry&) {
            if (animation) animation->GetGameObject().SetActive(false);
        });
    }
}

}  // namespace Orvane
