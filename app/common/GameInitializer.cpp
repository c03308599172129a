/*
 * Turns multi-touch off, seeds the shared random generator from the clock, then initializes four
 * managers in turn, skipping one whose instance is null.
 */
#include "app/common/GameInitializer.h"

#include "app/common/StandIns.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Input.h"

void GameInitializer::Initialize() {
    Engine::Input::SetMultiTouchEnabled(false);
    GlobalRandom::InitState(static_cast<std::uint32_t>(Sys::DateTime::Now().Millisecond()));
    if (auto s = AdjustManager::Instance()) s->Initialize();
    if (auto s = SpriteManager::Instance()) s->Initialize();
    if (auto s = SoundManager::Instance()) s->Initialize();
    if (auto s = FontManager::Instance()) s->Initialize();
}
