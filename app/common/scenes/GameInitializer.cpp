/*
 * Sets the input and random state first, then starts each service whose singleton instance is
 * available.
 */
#include "app/common/scenes/GameInitializer.h"

#include "app/common/services/AdjustManager.h"
#include "app/common/services/FontManager.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/sound/SoundManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Random.h"
#include "platform/engine/Input.h"

void GameInitializer::Initialize() {
    Engine::Input::SetMultiTouchEnabled(false);
    // The millisecond runs from 0 to 999, so there are at most 1000 different seeds.
    Sys::Random::Shared().InitState(Sys::DateTime::Now().Millisecond());
    // A service without an instance is skipped and the later ones still start.
    if (auto s = AdjustManager::Instance()) s->Initialize();
    if (auto s = SpriteManager::Instance()) s->Initialize();
    if (auto s = SoundManager::Instance()) s->Initialize();
    if (auto s = FontManager::Instance()) s->Initialize();
}
