/*
 * Counts permission requests and translates a reported state name into the stored enum by an
 * exact, case-sensitive comparison, so "Denied" would be logged and leave the old value.
 */
#include "app/common/services/TrackingStateManager.h"

#include "platform/core/Debug.h"

void TrackingStateManager::RequestIDFA() { ++_requestCalls; }

void TrackingStateManager::GetTrackingAuthorizationState(const std::string& state) {
    if (state == "none") {
        _currentTrackingState = TrackingState::none;
    } else if (state == "authorized") {
        _currentTrackingState = TrackingState::authorized;
    } else if (state == "denied") {
        _currentTrackingState = TrackingState::denied;
    } else {
        Sys::Debug::LogError("tracking state get failed : " + state);
    }
}
