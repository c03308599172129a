#pragma once
// The framework object and its start-up. OrvaneFramework::Init runs once after the first scene has loaded and
// before its components start: it creates the object "OrvaneFramework" (with its frame-rate meter and a fallback
// audio listener), applies the current server profile of the framework settings to the API client, and makes the
// generated JSON resolver the codec's default when the class is registered. The object outlives every scene, so it
// also hosts the routines of scene changes.
//
// The fallback listener is on exactly when no camera carries an enabled listener of its own; this is checked
// after every scene load and unload step.

#include <string_view>
#include <functional>
#include <memory>

#include "framework/FrameRate.h"
#include "framework/ServerProfile.h"
#include "framework/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/NullableString.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListener.h"

namespace Orvane {

class OrvaneFramework final : public Singleton<OrvaneFramework> {
public:
    using RequiredComponents = Engine::Requires<::FrameRate, Engine::AudioListener>;

    static constexpr const char* ResolverTypeName = "GeneratedResolver";
    static constexpr const char* ResolverPropertyName = "Instance";

    static void Init();
    static void SetDefaultServerProfile();
    static void SetServerProfile(std::shared_ptr<const ServerProfile> profile);
    static Sys::NullableString PlatformId();
    static Sys::NullableString GetPlatformId(Engine::RuntimePlatform platform);

    // The JSON codec's side of the resolver lookup, installed by the app: it reads the named class's static
    // property through the codec's class registry and, when that yields a resolver, makes [it, built-in] the
    // codec's default and answers true. Without an installer, or when it answers false, nothing changes.
    using ResolverInstaller = std::function<bool(std::string_view typeName, std::string_view propertyName)>;
    static void SetResolverInstaller(ResolverInstaller installer);

    Engine::Ref<::FrameRate> FrameRate() const { return _frameRate; }
    float GetCurrentFps() const;
    Engine::Ref<Engine::AudioListener> Listener() const { return _audioListener; }

    void EnableValidationAudioListener();
    void DisableValidationAudioListener();
    void ValidationAudioListener();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void RegisterGeneratedResolver();

    Engine::Ref<::FrameRate> _frameRate;
    Engine::Ref<Engine::AudioListener> _audioListener;
    Sys::EventToken _loadToken = 0;
    Sys::EventToken _unloadToken = 0;
};

}  // namespace Orvane
