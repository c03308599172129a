#pragma once
// Orthographic cameras of the 2D game. A camera at position p with orthographic size s shows the world from
// p.y - s to p.y + s vertically and the screen's aspect horizontally; screen points are pixels from the lower
// left, and a screen point's z is the distance along the camera's forward axis (+z).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class GameObject;

class Camera : public Component {
public:
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool v) {
        _orthographic = v;
        detail::GeometryChanged();
    }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) {
        _orthographicSize = s > 0 ? s : 0.01f;
        detail::GeometryChanged();
    }
    float Depth() const { return _depth; }
    void SetDepth(float d) {
        _depth = d;
        detail::StructureChanged();
    }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    // Layers (bit 1 << layer) the camera draws and hits colliders on; every layer by default.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool Sees(const GameObject& go) const;
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Vector3 Forward() const { return Vector3::Forward(); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // World units per screen pixel.
    float WorldPerPixel() const;

    // Active and enabled cameras, lowest depth first (drawn first).
    static std::vector<Camera*> AllCameras();
    static int AllCamerasCount() { return static_cast<int>(AllCameras().size()); }
    // The camera named "Main Camera", else the first of AllCameras; null when there is none.
    static Camera* Main();

private:
    bool _orthographic = true;
    float _orthographicSize = 5;
    float _depth = 0;
    Color _background{0.19f, 0.30f, 0.47f, 1};
    int _cullingMask = -1;
};

}  // namespace Engine
