/*
 * Sets the vertical scale from a per-frame subscription, which AddTo ties to this component
 * because the lambda uses its pointer.
 */
#include "app/common/ui/ScaleAnime.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void ScaleAnime::Start() {
    Orvane::ComponentBase::Start();
    Rx::EveryUpdate()
        .Subscribe([this] {
            // At c = 0.157 the sine peaks: 1.2.
            const float a = _updateCnt < 1 ? 1 + 0.2f * std::sin(10 * _updateCnt) : 1.0f;
            GetTransform().SetLocalScale({1, a * _baseScale, 1});
            _updateCnt = std::fmod(Engine::Time::GameTime(), 4.0f);
        })
        .AddTo(this);
}
