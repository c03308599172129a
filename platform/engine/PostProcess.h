#pragma once
// The render pipeline's post-processing set-up, in its least form: a volume component whose profile holds
// effect settings, of which the colour look-up effect (a look-up texture and its contribution) is the one the
// game sets. The engine keeps the settings for whoever reads them; the window backend does not grade colours.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace Engine {

// One effect's settings in a volume profile.
class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    bool active = true;
};

// Colour grading through a look-up texture (a strip of colour cubes; null grades nothing).
class ColorLookup final : public VolumeComponent {
public:
    SpritePtr texture;
    float contribution = 1;
};

// The effects of a volume, at most one of each class.
class VolumeProfile {
public:
    // The effect of class T, or null.
    template <class T>
    std::shared_ptr<T> Get() const {
        for (const auto& c : _components)
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    bool TryGet(std::shared_ptr<T>& out) const {
        out = Get<T>();
        return out != nullptr;
    }
    // Adds an effect of class T (or gives the one already there).
    template <class T>
    std::shared_ptr<T> Add() {
        if (auto t = Get<T>()) return t;
        auto t = std::make_shared<T>();
        _components.push_back(t);
        return t;
    }
    const std::vector<std::shared_ptr<VolumeComponent>>& Components() const { return _components; }

private:
    std::vector<std::shared_ptr<VolumeComponent>> _components;
};

// A post-processing volume: global (it applies everywhere) and weighted, with its profile (null: no effects).
class Volume final : public Component {
public:
    bool isGlobal = true;
    float weight = 1;
    std::shared_ptr<VolumeProfile> profile;
};

}  // namespace Engine
