#pragma once
// The build's constants. The app reads VersionAndroid and BuildNumberAndroid (the app information sent to the
// server) and VersionAndBuildNumber (the developer tools' version label); the others serve the build. The
// package identifier is the build setting Identifier (content/settings/build_settings.ini).

#include <string>

#include "content/settings/BuildSettings.h"

class VersionConst {
public:
    static constexpr bool IsUseDebug = false;
    static inline const std::string AppName = "ヴェルミナ ペルノア";
    static inline const std::string AssetBundleVersion = "017";
    static inline const std::string Identifier = std::string(BuildSettings::Identifier);
    static inline const std::string VersionIOS = "1.0.0";
    static inline const std::string VersionAndroid = "1.0.1";
    static constexpr int BuildNumberIOS = 84;
    static constexpr int BuildNumberAndroid = 85;
    // The push service's configuration files (build settings of their own).
    static inline const std::string PushConfIOS = "GoogleService-Info-halvek.plist";
    static inline const std::string PushConfAndroid = "google-services-halvek.json";
    // "{0}({1})" of VersionAndroid and BuildNumberAndroid: 1.0.1(85).
    static inline const std::string VersionAndBuildNumber = VersionAndroid + "(" + std::to_string(BuildNumberAndroid) + ")";
};
