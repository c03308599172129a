#pragma once
// The tracking-permission service (a singleton without a template). On this platform the permission request
// does nothing and tracking counts as on; the platform side may still report the state by name, which is kept.

#include <string>

#include "framework/Singleton.h"

class TrackingStateManager final : public Orvane::Singleton<TrackingStateManager> {
public:
    enum class TrackingState : int { none = 0, authorized = 1, denied = 2 };

    // Asks for the tracking permission: nothing to ask on this platform.
    void RequestIDFA();
    // True on this platform, whatever state was reported.
    bool IsTrackingOn() const { return true; }
    // The state by its exact name ("none", "authorized", "denied"); any other text logs
    // "tracking state get failed : " + the text and keeps the state.
    void GetTrackingAuthorizationState(const std::string& state);

    TrackingState CurrentTrackingState() const { return _currentTrackingState; }
    // How often the permission was asked for (tests and tools).
    int RequestIDFACalls() const { return _requestCalls; }

private:
    TrackingState _currentTrackingState = TrackingState::none;
    int _requestCalls = 0;
};
