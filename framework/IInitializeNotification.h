#pragma once
// Readiness of a screen part: the scene root waits until every implementer on the event bus reports
// IsInitialized, then tells each of them once per scene change (OnInitializedScene).

namespace Orvane {

class IInitializeNotification {
public:
    virtual ~IInitializeNotification() = default;
    virtual bool IsInitialized() const = 0;
    virtual void OnInitializedScene() = 0;
};

}  // namespace Orvane
