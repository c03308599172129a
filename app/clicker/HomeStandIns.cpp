#include "app/clicker/HomeStandIns.h"

#include <cstdint>
#include <limits>

#include "app/clicker/EffectConst.h"
#include "app/clicker/EffectManager.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "framework/SceneBase.h"

namespace {

// Counters held at the int range: a record read from the device may hold anything.
void AddHeld(std::int32_t& counter, std::int32_t count) {
    const std::int64_t sum = static_cast<std::int64_t>(counter) + count;
    if (sum > std::numeric_limits<std::int32_t>::max()) counter = std::numeric_limits<std::int32_t>::max();
    else if (sum < std::numeric_limits<std::int32_t>::min()) counter = std::numeric_limits<std::int32_t>::min();
    else counter = static_cast<std::int32_t>(sum);
}

}  // namespace

void HomePresenter::Initialize() {
    if (auto manager = SceneManager::Instance())
        manager->SetCurrentScene(GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::Home);
    if (auto effects = EffectManager::Instance()) effects->Clear();
    SetIsInitialized(true);
}

void HomePresenter::OnInitializedScene() {
    if (auto effects = EffectManager::Instance())
        effects->Initialize(EffectConst::ParticleList, EffectConst::LoopList, EffectConst::AnimeList,
                            EffectConst::AnimeNum);
    SceneManager::FadeIn();
}

void TabMissionPresenter::AddCondition(std::int32_t conditionType, std::int32_t count) {
    LocalPlayData& record = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    switch (conditionType) {
        case ConditionTapD: AddHeld(record.TapCountD, count); break;
        case ConditionTapF: AddHeld(record.TapCountF, count); break;
        case ConditionTapE: AddHeld(record.TapCountE, count); break;
        case ConditionWin: AddHeld(record.WinCount, count); break;
        default: break;
    }
}

void PlaceHomeStandIns(Engine::GameObject& root) {
    auto object = Engine::GameObject::Create("HomePresenters", &root);
    object->AddComponent<HomePresenter>();
    object->AddComponent<BottomBarPresenter>();
    object->AddComponent<TabMissionPresenter>();
    object->AddComponent<TabAccessoryPresenter>();
    object->AddComponent<TabSongPresenter>();
    object->AddComponent<DebugPresenter>();
}
