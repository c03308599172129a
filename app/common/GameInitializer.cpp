#include "app/common/GameInitializer.h"

#include <chrono>

#include "app/common/StandIns.h"

void GameInitializer::Initialize() {
    InputSettings::SetMultiTouchEnabled(false);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    GlobalRandom::InitState(static_cast<std::uint32_t>(millisecond));
    if (auto s = AdjustManager::Instance()) s->Initialize();
    if (auto s = SpriteManager::Instance()) s->Initialize();
    if (auto s = SoundManager::Instance()) s->Initialize();
    if (auto s = FontManager::Instance()) s->Initialize();
}
