#pragma once
// The base of presenters. A presenter is on the event bus from its creation (so every presenter of a scene is
// registered before any starts), runs Initialize when started and reports ready through SetIsInitialized, which
// may happen frames later. The scene root then calls OnInitializedScene once per scene change.

#include "framework/ComponentBase.h"
#include "framework/IInitializeNotification.h"

namespace Orvane {

class PresenterBase : public ComponentBase, public IInitializeNotification {
public:
    bool IsInitialized() const override { return _isInitialized; }
    void OnInitializedScene() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void Initialize() = 0;
    void SetIsInitialized(bool value) { _isInitialized = value; }

private:
    bool _isInitialized = false;
    bool _registered = false;
};

}  // namespace Orvane
