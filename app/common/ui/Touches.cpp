/*
 * Gives touch and mouse input one form, so callers can poll phase, position and delta without
 * knowing the platform. The mouse mode shares one stored position between GetPhase, which sets it
 * on a press, and GetDeltaPosition, which advances it.
 */
#include "app/common/ui/Touches.h"

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"

namespace Touches {

// The platform is a fixed fact of a run; read at every call so that tests may set it.
bool CommonTouch::IsAndroid() { return Engine::Application::Platform() == Engine::RuntimePlatform::Android; }
bool CommonTouch::IsIOS() { return Engine::Application::Platform() == Engine::RuntimePlatform::IPhonePlayer; }
bool CommonTouch::IsEditor() { return !IsAndroid() && !IsIOS(); }

int CommonTouch::GetPhase() {
    if (IsEditor()) {
        if (Engine::Input::GetMouseButtonDown(0)) {
            // Makes the first delta of a drag count from the press point, not from where the
            // previous drag ended.
            _prebPosition = Engine::Input::MousePosition();
            return 0;
        }
        // Tested after the press, since the button also counts as held in that frame. A held but
        // motionless mouse still reports 1, so 2 does not occur in this mode.
        if (Engine::Input::GetMouseButton(0)) return 1;
        if (Engine::Input::GetMouseButtonUp(0)) return 3;
        return -1;
    }
    if (Engine::Input::TouchCount() > 0) return static_cast<int>(Engine::Input::GetTouch(0).phase);
    return -1;
}

Engine::Vector3 CommonTouch::GetPosition() {
    if (IsEditor()) return Engine::Input::MousePosition();
    if (Engine::Input::TouchCount() > 0) {
        const Engine::Vector2 p = Engine::Input::GetTouch(0).position;
        return {p.x, p.y, 0};
    }
    // Without a touch the result equals a touch at the origin; GetPhase tells the two apart by -1.
    return {};
}

Engine::Vector3 CommonTouch::GetDeltaPosition() {
    if (IsEditor()) {
        const Engine::Vector3 mouse = Engine::Input::MousePosition();
        const Engine::Vector3 delta{mouse.x - _prebPosition.x, mouse.y - _prebPosition.y, 0};
        // Each call uses up the movement: from x 100 to 130 the first call returns 30, and a
        // second in the same frame returns 0.
        _prebPosition = mouse;
        return delta;
    }
    if (Engine::Input::TouchCount() > 0) {
        const Engine::Vector2 d = Engine::Input::GetTouch(0).deltaPosition;
        return {d.x, d.y, 0};
    }
    return {};
}

}  // namespace Touches
