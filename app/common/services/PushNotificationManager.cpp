/*
 * Runs the start-up sequence for push messages: Initialize asks for a dependency check, the answer
 * arrives in OnDependencyStatus, and the Available status subscribes the two event handlers. The
 * tokens of those subscriptions are kept so that OnDestroy can remove the same handlers again.
 */
#include "app/common/services/PushNotificationManager.h"

#include "platform/core/Debug.h"

void PushNotificationManager::Initialize() {
    if (_initialized) return;
    // Set before the request goes out, so a second call made while the answer is pending starts no
    // second check.
    _initialized = true;
    Sys::Debug::Log("Push: checking the service's dependencies");
    // The callbacks test this reference first, because the object may be destroyed before an
    // answer comes.
    Engine::Ref<PushNotificationManager> self(this);
    Services::Push::CheckAndFixDependenciesAsync([self](int status) {
        if (self) self->OnDependencyStatus(status);
    });
}

void PushNotificationManager::OnDependencyStatus(int status) {
    if (status != static_cast<int>(Services::PushDependencyStatus::Available)) {
        Sys::Debug::LogError("Push: the service is not available, dependency status " + std::to_string(status));
        return;
    }
    Sys::Debug::Log("Push: the service is available");
    Engine::Ref<PushNotificationManager> self(this);
    _tokenHandler = Services::Push::TokenReceived().Add(
        [self](const void* sender, const Services::TokenReceivedEventArgs& token) {
            if (self) self->OnTokenReceived(sender, token);
        });
    _messageHandler = Services::Push::MessageReceived().Add(
        [self](const void* sender, const Services::MessageReceivedEventArgs& message) {
            if (self) self->OnMessageReceived(sender, message);
        });
}

void PushNotificationManager::OnTokenReceived(const void*, const Services::TokenReceivedEventArgs&) {}

void PushNotificationManager::OnMessageReceived(const void*, const Services::MessageReceivedEventArgs&) {}

void PushNotificationManager::OnDestroy() {
    // The tokens stay 0 until the status was Available, so there may be nothing to remove.
    if (_tokenHandler) Services::Push::TokenReceived().Remove(_tokenHandler);
    if (_messageHandler) Services::Push::MessageReceived().Remove(_messageHandler);
    Singleton<PushNotificationManager>::OnDestroy();
}
