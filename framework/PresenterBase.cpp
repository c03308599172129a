/*
 * Keeps a presenter on the event bus between Awake and OnDestroy, and starts its initialisation
 * from Start.
 */
#include "framework/PresenterBase.h"

#include "framework/Events.h"
#include "framework/TypeName.h"
#include "platform/core/Debug.h"

namespace Orvane {

void PresenterBase::Awake() {
    ComponentBase::Awake();
    Events::AddHandler(this);
    _registered = true;
}

void PresenterBase::Start() {
    ComponentBase::Start();
    Initialize();
}

void PresenterBase::OnDestroy() {
    // Without a completed Awake there is no handler to remove, and a presenter that never joined
    // the bus gives no warning about missing initialisation either.
    if (_registered) {
        if (!_isInitialized) {
            const std::string name = DemangledName(typeid(*this));
            std::string message = "初期化が完了せずに";
            message.append(name).append("が破棄されました。").append(name);
            message.append(".Initialize()の実装に問題がある可能性があります。\n");
            message.append("この警告は初期化処理の途中にエディタを停止させた場合にも表示されます。");
            Sys::Debug::LogWarning(message);
        }
        Events::RemoveHandler(this);
    }
    ComponentBase::OnDestroy();
}

}  // namespace Orvane
