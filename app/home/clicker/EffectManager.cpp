/*
 * Builds the effects up front and replays them on request. Initialize fills three maps by name:
 * particle systems that emit on demand, loop effects that are switched on and off, and pools of
 * animated copies used in turn. The show methods look a name up and do nothing when it is unknown
 * or its object is gone. Number particles take their text from shared labels, which
 * LinkEffectTexts connects whenever the systems or the labels change.
 */
#include "app/home/clicker/EffectManager.h"

#include <cmath>
#include <utility>

#include "app/home/clicker/EffectConst.h"
#include "platform/core/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

// The particle systems that show an effect text slot.
const std::pair<const std::string*, int> NumberParticles[] = {
    {&EffectConst::PowerNum, EffectConst::TextEffectPower},
    {&EffectConst::BonusNum, EffectConst::TextEffectBonus},
    {&EffectConst::AutoNum, EffectConst::TextEffectAuto},
};

// Children carry layers of their own, so setting the root alone would leave them on the template's
// layers.
void SetLayerInTree(Engine::GameObject& root, int layer) {
    root.ForEachInHierarchy([layer](Engine::GameObject& go) { go.SetLayer(layer); });
}

Engine::Ref<Engine::GameObject> MakeContainer(const std::string& name) {
    auto container = Engine::GameObject::Create(name);
    container->SetLayer(EffectManager::EffectLayer);
    return container;
}

// A fresh copy of the template at path under parent, on the effect layer; null (logged) when there is none.
Engine::Ref<Engine::GameObject> Build(const std::string& path, Engine::GameObject& parent) {
    auto prefab = Engine::Resources::LoadTemplate(path);
    if (!prefab) {
        Sys::Debug::LogError("エフェクトのPrefabが存在しない:" + path);
        return {};
    }
    auto copy = Engine::Instantiate(prefab, &parent);
    SetLayerInTree(*copy, EffectManager::EffectLayer);
    return copy;
}

}  // namespace

// Needs the templates to be loadable. A missing one is logged and skipped, and the remaining
// effects are still built.
void EffectManager::Initialize(const std::vector<std::string>& particleNames, const std::vector<std::string>& loopNames,
                               const std::vector<std::string>& animeNames, const std::vector<int>& animeNums) {
    _particleParent = MakeContainer("ParticleSystem");
    for (const std::string& name : particleNames) {
        auto copy = Build(EffectConst::ParticleBasePath + name, *_particleParent);
        if (!copy) continue;
        copy->GetTransform().SetLocalPosition(Engine::Vector3::Zero());
        copy->GetTransform().SetLocalEulerAngles(Engine::Vector3::Zero());
        auto system = copy->GetComponent<Engine::ParticleSystem>();
        if (!system) Sys::Debug::LogError("ParticleSystemが無いエフェクト:" + name);
        // Stored even when null, so users of the map must test the value as well as the key.
        _particleEffects[name] = system;
    }

    // A copy keeps its template's own local position and rotation.
    auto loopParent = MakeContainer("LoopEffect");
    for (const std::string& name : loopNames) {
        auto copy = Build(EffectConst::ParticleBasePath + name, *loopParent);
        if (!copy) continue;
        auto system = copy->GetComponent<Engine::ParticleSystem>();
        if (!system) Sys::Debug::LogError("ParticleSystemが無いエフェクト:" + name);
        _loopEffects[name] = system;
        // Loop effects stay hidden until ShowLoopEffect; the particle copies above stay active
        // because they wait for Emit.
        copy->SetActive(false);
    }

    auto animeParent = MakeContainer("AnimationEffect");
    for (std::size_t i = 0; i < animeNames.size(); ++i) {
        const std::string& name = animeNames[i];
        // A missing or negative count becomes 0, which ShowAnimeEffect treats as nothing to play.
        const int count = i < animeNums.size() && animeNums[i] > 0 ? animeNums[i] : 0;
        animeInstanceNum[name] = count;
        _animePlayIndex[name] = 0;
        for (int k = 0; k < count; ++k) {
            auto copy = Build(EffectConst::AnimeBasePath + name, *animeParent);
            // The remaining copies would come from the same path, so one failure ends this name's
            // pool.
            if (!copy) break;
            copy->GetTransform().SetLocalPosition(Engine::Vector3::Zero());
            // The key is the name plus the copy's number: a count of 14 gives PrefLevelUp0 to
            // PrefLevelUp13.
            _animeEffects[name + std::to_string(k)] = copy->GetComponent<Engine::Animator>();
            copy->SetActive(false);
        }
    }
    // Connects labels that were assigned before the systems existed; AssignEffectTexts covers the
    // opposite order.
    LinkEffectTexts();
}

// Empties the lookups only; it does not destroy the game objects, and the animation pool stays as
// it is.
void EffectManager::Clear() {
    _particleEffects.clear();
    _loopEffects.clear();
}

// Acts on the particle container alone; loop and animation effects have their own containers and
// are not affected.
void EffectManager::ShowAllEffect(bool isShow) {
    if (_particleParent) _particleParent->SetActive(isShow);
}

// One system per name serves all calls: it is moved to `pos` (world space) and then emits `num`
// particles there.
void EffectManager::AddEffect(const std::string& name, Engine::Vector3 pos, int num) {
    auto it = _particleEffects.find(name);
    if (it == _particleEffects.end() || !it->second) return;
    it->second->GetTransform().SetPosition(pos);
    it->second->Emit(num);
}

// Switches the effect at once; a positive delay also hides it that many seconds later. With isShow
// true and delay 2 it is visible for 2 seconds.
void EffectManager::ShowLoopEffect(const std::string& name, bool isShow, float delay) {
    auto it = _loopEffects.find(name);
    if (it == _loopEffects.end()) return;
    if (it->second) it->second->GetGameObject().SetActive(isShow);
    // A negative or non-finite delay counts as none (the timer could not run it).
    if (!(delay > 0) || !std::isfinite(delay)) return;
    Engine::Ref<EffectManager> self(this);
    Rx::Timer(delay)
        .Subscribe([self, name](std::int64_t) {
            // The delay of 0 makes this call return before it can start another timer.
            if (self) self->ShowLoopEffect(name, false, 0);
        })
        .AddTo(this);
}

// Plays one pooled copy at a world position and completes when its animation has run through once.
// The parameters are taken by value because the coroutine can outlive the caller's arguments.
Tasks::Task<void> EffectManager::ShowAnimeEffect(std::string name, Engine::Vector3 pos) {
    // A name that was never registered, or registered without instances, plays nothing.
    auto num = animeInstanceNum.find(name);
    if (num == animeInstanceNum.end() || num->second <= 0) co_return;
    int& next = _animePlayIndex[name];
    const int k = next >= 0 && next < num->second ? next : 0;
    // Moves on in a circle, so overlapping calls get different copies until the pool is used up:
    // with 14 copies, number 13 is followed by 0.
    next = (k + 1) % num->second;
    auto it = _animeEffects.find(name + std::to_string(k));
    // After the scene that held the pool has gone (and before the next Initialize) the instance is dead.
    if (it == _animeEffects.end() || !it->second) co_return;
    Engine::Ref<Engine::Animator> anime = it->second;
    Engine::GameObject& go = anime->GetGameObject();
    go.GetTransform().SetPosition(pos);
    go.SetActive(false);
    go.SetActive(true);  // restarts the animation from its beginning
    // Ties the wait to the manager's life, so the loop does not go on after its destruction.
    auto token = Tasks::GetCancellationTokenOnDestroy(*this);
    while (true) {
        co_await Tasks::Yield(token);
        // The copy can be destroyed between two frames, so it is tested again after each wait.
        if (!anime) co_return;
        if (anime->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) {
            anime->GetGameObject().SetActive(false);
            co_return;
        }
    }
}

// Changes the label, not a particle system: the systems linked to this slot read their text from
// it. A slot out of range is ignored.
void EffectManager::SetEffectText(int slot, std::string text) {
    if (_txtEffects.empty()) return;
    if (slot < 0 || static_cast<std::size_t>(slot) >= _txtEffects.size()) return;
    if (const auto& label = _txtEffects[static_cast<std::size_t>(slot)]) label->SetText(std::move(text));
}

void EffectManager::AssignEffectTexts(std::vector<Engine::Ref<Engine::UI::Text>> texts) {
    _txtEffects = std::move(texts);
    LinkEffectTexts();
}

// Runs after either side changes, and may be repeated freely since it only sets the source again.
void EffectManager::LinkEffectTexts() {
    for (const auto& [name, slot] : NumberParticles) {
        auto it = _particleEffects.find(*name);
        if (it == _particleEffects.end() || !it->second) continue;
        const auto index = static_cast<std::size_t>(slot);
        // A slot without a label gets an empty reference, which also removes a source left from an
        // earlier, longer list.
        it->second->SetTextSource(index < _txtEffects.size() ? _txtEffects[index] : Engine::Ref<Engine::UI::Text>());
    }
}

// Uses find, as the other two lookups do, because operator[] would add an empty entry for an
// unknown name.
Engine::Ref<Engine::ParticleSystem> EffectManager::ParticleEffect(const std::string& name) const {
    auto it = _particleEffects.find(name);
    return it == _particleEffects.end() ? Engine::Ref<Engine::ParticleSystem>() : it->second;
}

Engine::Ref<Engine::ParticleSystem> EffectManager::LoopEffect(const std::string& name) const {
    auto it = _loopEffects.find(name);
    return it == _loopEffects.end() ? Engine::Ref<Engine::ParticleSystem>() : it->second;
}

// Expects the copy's full key, such as PrefLevelUp0; the bare name finds nothing.
Engine::Ref<Engine::Animator> EffectManager::AnimeEffect(const std::string& key) const {
    auto it = _animeEffects.find(key);
    return it == _animeEffects.end() ? Engine::Ref<Engine::Animator>() : it->second;
}
