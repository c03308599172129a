#pragma once
// The app's wrapper of the attribution service (template "Prefabs/Manager/AdjustManager"): Initialize configures
// the service with AdjustConst in the production environment and starts it; AdjustTrackSimpleEvent tracks one
// event by token. The service's log and information callbacks only write what they receive to the console.

#include <string>

#include "framework/Singleton.h"
#include "framework/TemplateAttribute.h"

class AdjustManager final : public Orvane::Singleton<AdjustManager> {
public:
    static constexpr const char* TemplatePath = "Prefabs/Manager/AdjustManager";
    static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute(TemplatePath); }

    void Initialize();
    void AdjustTrackSimpleEvent(const std::string& eventToken);
};
