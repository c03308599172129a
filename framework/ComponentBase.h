#pragma once
// The common base component of presenters, models, views and scene roots. The four static hook slots are
// extension points for all components at once (creation, start, every frame, destruction); none is set by
// default. Subclasses that override a hook call the base first.

#include <functional>

#include "platform/engine/Component.h"

namespace Orvane {

class ComponentBase : public Engine::Component {
public:
    using Hook = std::function<void(ComponentBase&)>;
    static inline Hook AwakeHook;
    static inline Hook StartHook;
    static inline Hook UpdateHook;
    static inline Hook DestroyHook;

protected:
    void Awake() override {
        if (AwakeHook) AwakeHook(*this);
    }
    void Start() override {
        if (StartHook) StartHook(*this);
    }
    void Update() override {
        if (UpdateHook) UpdateHook(*this);
    }
    void OnDestroy() override {
        if (DestroyHook) DestroyHook(*this);
    }
};

}  // namespace Orvane
