/*
 * Remembers the start position, then recomputes the sway from it each frame, so no error builds
 * up.
 */
#include "app/home/clicker/SideAnime.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/rx/Timers.h"

void SideAnime::Start() {
    Orvane::ComponentBase::Start();
    const Engine::Vector3 p = GetTransform().LocalPosition();
    _posDefault = {p.x, p.y};
    Rx::EveryUpdate()
        .Subscribe([this] {
            // With the defaults the offset peaks at (10, 10) and a full sway takes pi, about 3.14
            // seconds.
            const Engine::Vector2 p = _posDefault + _moveDir * (std::sin(_updateCnt * _moveCycle) * _moveDist);
            GetTransform().SetLocalPosition({p.x, p.y, 0});
            _updateCnt = Engine::Time::GameTime();  // used in the next frame
        })
        .AddTo(this);
}
