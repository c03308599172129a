#pragma once
// Touches and the mouse, updated once a frame in the EarlyUpdate phase (before the UI event system runs).
//
// Pointers are injected (by the window backend, or by tests) with a pointer id and a screen point in pixels from
// the lower left. Injected changes wait in a queue and take effect at the next frame's EarlyUpdate: a press
// makes a touch in phase Began, moves make it Moved (deltas add up), a release makes it Ended, and in the frame
// after Ended or Cancelled the touch is gone; a touch that did not move is Stationary. At most one press or
// release of a pointer takes effect per frame (a press and a release injected together take two frames), so
// every press is seen. The touch with the lowest id stands in for mouse button 0.

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    Vector2 rawPosition;  // where the touch began
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static int TouchCount();
    // Throws IndexOutOfRangeException for an index outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool TouchSupported() { return true; }

    // Mouse button 0 follows the primary touch; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();

    // With multi-touch off, a press while another pointer is down is ignored until it is released.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Named axes of a keyboard or joystick; the game has none, so every axis is 0.
    static float GetAxis(const std::string& name);

    // Injection (window backend and tests).
    static void InjectPress(int pointerId, Vector2 screen);
    static void InjectMove(int pointerId, Vector2 screen);
    static void InjectRelease(int pointerId, Vector2 screen);
    static void InjectCancel(int pointerId);

    // Applies the queued changes: called by the frame loop's EarlyUpdate runner (registered on first use).
    static void Update();
    // Registers the EarlyUpdate runner (input, then the UI event system) once per process.
    static void EnsureRunner();
    // Forgets every touch and queued change (engine reset).
    static void Reset();
};

}  // namespace Engine
