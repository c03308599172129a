#pragma once
// A reader of the first touch; off the two phone platforms the primary mouse button stands in for it.
// Phases: began 0, moved 1, stationary 2, ended 3, cancelled 4, none -1.

#include "platform/engine/Math.h"

namespace Touches {

class CommonTouch {
public:
    static bool IsAndroid();
    static bool IsIOS();
    // Neither Android nor iPhone: the mouse mode.
    static bool IsEditor();

    static int GetPhase();
    static Engine::Vector3 GetPosition();
    // The touch's delta; in the mouse mode the mouse position minus the previous one, which then moves on.
    static Engine::Vector3 GetDeltaPosition();

private:
    static inline Engine::Vector3 _prebPosition{};
};

}  // namespace Touches
