/*
 * Reads and writes a rectangle's size delta by single axis or as a pair.
 */
#pragma once
// Width and height of a rectangle transform as its size delta.

#include "platform/engine/RectTransform.h"

class RectTransformExtension {
public:
    static float GetWidth(const Engine::RectTransform& rt) { return rt.SizeDelta().x; }
    static float GetHeight(const Engine::RectTransform& rt) { return rt.SizeDelta().y; }
    // The size delta is set as a pair, so the current height is read and written back with the new
    // width.
    static void SetWidth(Engine::RectTransform& rt, float width) { rt.SetSizeDelta({width, rt.SizeDelta().y}); }
    static void SetHeight(Engine::RectTransform& rt, float height) { rt.SetSizeDelta({rt.SizeDelta().x, height}); }
    static void SetSize(Engine::RectTransform& rt, float width, float height) { rt.SetSizeDelta({width, height}); }
};
