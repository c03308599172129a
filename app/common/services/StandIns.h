#pragma once
// Minimal forms of services that other parts of the app own, so that start-up and scene changes run before
// those parts land. Each keeps the name and the operations the framework calls; replace them as the real
// services arrive.

#include "framework/Singleton.h"

// The attribution service (template "Prefabs/Manager/AdjustManager"): Initialize configures and starts it.
class AdjustManager final : public Orvane::Singleton<AdjustManager> {
public:
    static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute("Prefabs/Manager/AdjustManager"); }
    void Initialize() { ++_initializeCalls; }
    int InitializeCalls() const { return _initializeCalls; }

private:
    int _initializeCalls = 0;
};
