/*
 * Converts between screen pixels and world units for an orthographic view, tests layers against
 * the culling mask and lists the usable cameras by depth. Both conversions put the camera's
 * position at the screen centre and share WorldPerPixel, so one undoes the other.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace Engine {

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const { return PixelHeight() > 0 ? static_cast<float>(PixelWidth()) / PixelHeight() : 1.0f; }
float Camera::WorldPerPixel() const {
    // Size 5 on a screen 1000 pixels high gives 0.01 units per pixel. Without a height the answer
    // is 1, which avoids a division by zero.
    return PixelHeight() > 0 ? 2.0f * _orthographicSize / static_cast<float>(PixelHeight()) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 p = GetTransform().Position();
    const float wpp = WorldPerPixel();
    return {p.x + (screen.x - PixelWidth() * 0.5f) * wpp, p.y + (screen.y - PixelHeight() * 0.5f) * wpp, p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 p = GetTransform().Position();
    const float wpp = WorldPerPixel();
    return {(world.x - p.x) / wpp + PixelWidth() * 0.5f, (world.y - p.y) / wpp + PixelHeight() * 0.5f, world.z - p.z};
}

bool Camera::Sees(const GameObject& go) const {
    const int layer = go.Layer();
    // Shifting by a negative count or by 32 and more is undefined, so such layers are refused
    // first.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(_cullingMask) >> layer) & 1u;
}

std::vector<Camera*> Camera::AllCameras() {
    // Kept until the tree (or a camera's depth) next changes.
    static std::uint64_t structure = 0;
    static std::vector<Camera*> cameras;
    if (structure == detail::Changes::structure) return cameras;
    std::vector<Camera*> out;
    for (auto& c : FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) out.push_back(c.Get());
    // Cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->_depth < b->_depth; });
    cameras = out;
    structure = detail::Changes::structure;
    return out;
}

Camera* Camera::Main() {
    auto all = AllCameras();
    for (Camera* c : all)
        if (c->Name() == "Main Camera") return c;
    return all.empty() ? nullptr : all.front();
}

}  // namespace Engine
