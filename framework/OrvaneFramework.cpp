/*
 * Creates the framework object, copies the current server profile into the API client's static
 * settings, and keeps a fallback audio listener in step with the cameras. Init asks the resolver
 * installer only once, so the installer has to be set before Init runs. Start later fetches the
 * sibling components and subscribes one check to the scene load and unload events; OnDestroy
 * unsubscribes it.
 */
#include "framework/OrvaneFramework.h"

#include "framework/FrameworkSettings.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "platform/core/Debug.h"
#include "platform/engine/Camera.h"

namespace Orvane {
namespace {
// The function-local static is built on first use, so an installer can be set even during static
// initialisation.
OrvaneFramework::ResolverInstaller& Installer() {
    static OrvaneFramework::ResolverInstaller installer;
    return installer;
}
}  // namespace

void OrvaneFramework::Init() {
    Engine::GameObject::Create("OrvaneFramework")->AddComponent<OrvaneFramework>();
    SetDefaultServerProfile();
    RegisterGeneratedResolver();
}

void OrvaneFramework::SetDefaultServerProfile() {
    if (auto settings = FrameworkSettings::Object()) SetServerProfile(settings->CurrentProfile);
}

void OrvaneFramework::SetServerProfile(std::shared_ptr<const ServerProfile> profile) {
    auto settings = FrameworkSettings::Object();
    // With a null profile or no settings object nothing is written, and the API client keeps its
    // earlier values.
    if (!profile || !settings) return;
    settings->CurrentProfile = profile;
    Network::Api::PlatformId = PlatformId();
    Network::Api::BaseUri = profile->BaseUri;
    Network::Api::HashSecret = profile->HashSecret;
    Network::Api::UseEncrypt = profile->RequestEncryption;
    Network::Api::DefaultTemporaryCryptoKey = profile->CryptoCommonKey;
    Network::Api::TimeoutSeconds = profile->TimeoutSeconds;
}

Sys::NullableString OrvaneFramework::PlatformId() { return GetPlatformId(Engine::Application::Platform()); }

Sys::NullableString OrvaneFramework::GetPlatformId(Engine::RuntimePlatform platform) {
    switch (platform) {
        case Engine::RuntimePlatform::IPhonePlayer: return "1";
        case Engine::RuntimePlatform::Android: return "2";
        case Engine::RuntimePlatform::WindowsPlayer: return "3";
        case Engine::RuntimePlatform::WebGLPlayer: return "4";
        case Engine::RuntimePlatform::OSXPlayer: return "5";
        // Platforms outside the five cases have no id, which is null and not an empty string.
        default: return nullptr;
    }
}

void OrvaneFramework::SetResolverInstaller(ResolverInstaller installer) { Installer() = std::move(installer); }

void OrvaneFramework::RegisterGeneratedResolver() {
    if (Installer() && Installer()(ResolverTypeName, ResolverPropertyName)) Sys::Debug::Log("Use GeneratedResolver");
}

float OrvaneFramework::GetCurrentFps() const { return _frameRate ? _frameRate->Current() : 0.0f; }

void OrvaneFramework::Start() {
    _frameRate = GetComponent<::FrameRate>();
    _audioListener = GetComponent<Engine::AudioListener>();
    // The fallback stays off until a scene event runs the check; Start does not run it itself.
    if (_audioListener) _audioListener->SetEnabled(false);
    EnableValidationAudioListener();
}

void OrvaneFramework::OnDestroy() { DisableValidationAudioListener(); }

void OrvaneFramework::EnableValidationAudioListener() {
    // Dropping the old tokens first keeps a repeated call from subscribing the check twice.
    DisableValidationAudioListener();
    Engine::Ref<OrvaneFramework> self(this);
    auto validate = [self] {
        if (self) self->ValidationAudioListener();
    };
    _loadToken = SceneBase::OnLoadScene().Add(validate);
    _unloadToken = SceneBase::OnUnloadScene().Add(validate);
}

void OrvaneFramework::DisableValidationAudioListener() {
    if (_loadToken) SceneBase::OnLoadScene().Remove(_loadToken);
    if (_unloadToken) SceneBase::OnUnloadScene().Remove(_unloadToken);
    // Zero marks no subscription, so a second call removes nothing.
    _loadToken = _unloadToken = 0;
}

void OrvaneFramework::ValidationAudioListener() {
    if (!_audioListener) return;
    for (Engine::Camera* camera : Engine::Camera::AllCameras()) {
        auto listener = camera->GetComponent<Engine::AudioListener>();
        // A disabled camera listener does not count: with two cameras whose listeners are both
        // off, the loop ends and the fallback goes on.
        if (listener && listener->Enabled()) {
            _audioListener->SetEnabled(false);
            return;
        }
    }
    _audioListener->SetEnabled(true);
}

}  // namespace Orvane
