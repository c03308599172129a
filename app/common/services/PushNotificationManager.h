#pragma once
// The push-notification service's wrapper (a singleton without a template). Initialize checks the service's
// dependencies once per process, whatever the answer: status 0 registers the two handlers, which do nothing;
// any other status is logged as an error naming it. The answer comes through the main loop
// (Services::Push posts it there).

#include <string>

#include "framework/Singleton.h"
#include "platform/services/Push.h"

class PushNotificationManager final : public Orvane::Singleton<PushNotificationManager> {
public:
    void Initialize();
    // The handlers registered with the push service; both do nothing.
    void OnTokenReceived(const void* sender, const Services::TokenReceivedEventArgs& token);
    void OnMessageReceived(const void* sender, const Services::MessageReceivedEventArgs& message);

    bool IsInitialized() const { return _initialized; }

protected:
    void OnDestroy() override;

private:
    void OnDependencyStatus(int status);

    bool _initialized = false;
    Sys::EventToken _tokenHandler = 0;
    Sys::EventToken _messageHandler = 0;
};
