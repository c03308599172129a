/*
 * Drives the heart's scale from its own clock.
 */
#include "app/home/clicker/BonusAnime.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void BonusAnime::Start() {
    Orvane::ComponentBase::Start();
    Rx::EveryUpdate()
        .Subscribe([this] {
            // At a = 0.05 and base 1 the heart is 0.95 wide and 1.05 high.
            const float a = 0.05f * std::sin(4 * _updateCnt);
            GetTransform().SetLocalScale({_baseScale * (1 - a), _baseScale * (1 + a), 1});
            _updateCnt += Engine::Time::DeltaTime();
        })
        .AddTo(this);
}
