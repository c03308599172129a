#pragma once
// The home scene's root: a scene root that, when it starts, also hands its three effect texts (power, bonus,
// auto; set by the scene builder) to the effect manager.

#include <array>

#include "framework/SceneBase.h"
#include "platform/engine/UiGraphics.h"

class EffectScene : public Orvane::SceneBase {
public:
    // Authored by the scene builder, in the order of the effect text slots.
    std::array<Engine::Ref<Engine::UI::Text>, 3> _txtEffects;

protected:
    void Start() override;
};
