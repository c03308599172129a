#pragma once
// The home screen's effects, kept ready in pools and played by name: one particle system per particle name
// (bursts move the emitter; particles already out keep flying), loop effects switched on and off with
// optional auto-off timers, and a fixed pool of animation instances per name used round robin.
//
// The manager is one service for the whole run (found in the scene or created on a new object); the pooled
// effect objects belong to the scene that was active at Initialize and go with it. Each home-scene start:
// Clear, then Initialize once the scene is ready. Names that were never loaded are ignored. Main loop only.

#include <map>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/UiGraphics.h"
#include "platform/tasks/Task.h"

class EffectManager final : public Orvane::Singleton<EffectManager> {
public:
    // The render layer of every effect object.
    static constexpr int EffectLayer = 8;

    // Builds the containers "ParticleSystem", "LoopEffect" and "AnimationEffect" in the active scene from the
    // templates under the particle and animation base paths; animeNums[i] instances of animeNames[i].
    void Initialize(const std::vector<std::string>& particleNames, const std::vector<std::string>& loopNames,
                    const std::vector<std::string>& animeNames, const std::vector<int>& animeNums);
    // Forgets the particle and loop effects; the animation maps stay (the next Initialize overwrites them).
    void Clear();
    // Shows or hides every particle system at once; loop effects and animations stay as they are.
    void ShowAllEffect(bool isShow);
    void AddEffect(const std::string& name, Engine::Vector3 pos, int num);
    // A delay above 0 switches the effect off that many seconds later. Timers are never cancelled: each one
    // switches the effect off when it fires, whatever happened since.
    void ShowLoopEffect(const std::string& name, bool isShow, float delay = 0);
    // Restarts the next instance of the name at the position; completes, and hides it, once the current state
    // of its animator's layer 0 has played to the end. Ends at once for a name without instances or an
    // instance that went with its scene.
    Tasks::Task<void> ShowAnimeEffect(std::string name, Engine::Vector3 pos);
    void SetEffectText(int slot, std::string text);
    // The effect text slots (power, bonus, auto); the number particles show their texts.
    void AssignEffectTexts(std::vector<Engine::Ref<Engine::UI::Text>> texts);
    void SetCamera(Engine::Ref<Engine::Camera> camera) { _camera = std::move(camera); }

    // The home camera; nothing here reads it.
    Engine::Ref<Engine::Camera> _camera;

    // What the pools hold (null when unknown).
    Engine::Ref<Engine::ParticleSystem> ParticleEffect(const std::string& name) const;
    Engine::Ref<Engine::ParticleSystem> LoopEffect(const std::string& name) const;
    Engine::Ref<Engine::Animator> AnimeEffect(const std::string& key) const;
    Engine::Ref<Engine::GameObject> ParticleParent() const { return _particleParent; }

private:
    void LinkEffectTexts();

    Engine::Ref<Engine::GameObject> _particleParent;
    std::map<std::string, Engine::Ref<Engine::ParticleSystem>> _particleEffects;
    std::map<std::string, Engine::Ref<Engine::ParticleSystem>> _loopEffects;
    std::map<std::string, Engine::Ref<Engine::Animator>> _animeEffects;
    std::map<std::string, int> animeInstanceNum;
    std::map<std::string, int> _animePlayIndex;
    std::vector<Engine::Ref<Engine::UI::Text>> _txtEffects;
};
