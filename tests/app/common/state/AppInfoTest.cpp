// The app's identity record and the build constants it is filled from.

#include <gtest/gtest.h>

#include "app/common/state/AppInfo.h"
#include "app/common/state/VersionConst.h"
#include "content/settings/BuildSettings.h"
#include "platform/engine/Application.h"

// Three engine platforms other than Android and an engine version of 9.9.9 are set before the
// record is built, so a record that read the engine would fail here. The numeric value 2 is pinned
// as well as the enum name.
TEST(AppInfoTest, ANewRecordIsTheAndroidBuildWhateverTheEngineRunsOn) {
    for (auto platform : {Engine::RuntimePlatform::IPhonePlayer, Engine::RuntimePlatform::OSXEditor,
                          Engine::RuntimePlatform::LinuxPlayer}) {
        Engine::Application::SetPlatform(platform);
        Engine::Application::SetVersion("9.9.9");
        const AppInfo info;
        EXPECT_EQ(info.Platform(), Platform::Android);
        EXPECT_EQ(static_cast<int>(info.Platform()), 2);
        EXPECT_EQ(info.AppVersion(), "1.0.1");
        EXPECT_EQ(info.BuildNo(), 85);
    }
    // The engine's platform and version are static state and this test has no fixture to restore
    // them. The checks above are EXPECTs, which do not return, so the reset is reached even when
    // one fails.
    Engine::Application::ResetForTests();
    AppInfo info;
    info.SetPlatform(Platform::iOS);
    info.SetAppVersion("2.0.0");
    info.SetBuildNo(7);
    EXPECT_EQ(static_cast<int>(info.Platform()), 1);
    EXPECT_EQ(info.AppVersion(), "2.0.0");
    EXPECT_EQ(info.BuildNo(), 7);
}

TEST(AppInfoTest, TheBuildConstants) {
    EXPECT_FALSE(VersionConst::IsUseDebug);
    EXPECT_EQ(VersionConst::AppName, "ヴェルミナ ペルノア");
    EXPECT_EQ(VersionConst::AssetBundleVersion, "017");
    EXPECT_EQ(VersionConst::Identifier, BuildSettings::Identifier);
    EXPECT_FALSE(VersionConst::Identifier.empty());
    EXPECT_EQ(VersionConst::VersionIOS, "1.0.0");
    EXPECT_EQ(VersionConst::VersionAndroid, "1.0.1");
    EXPECT_EQ(VersionConst::BuildNumberIOS, 84);
    EXPECT_EQ(VersionConst::BuildNumberAndroid, 85);
    EXPECT_EQ(VersionConst::PushConfIOS, "GoogleService-Info-halvek.plist");
    EXPECT_EQ(VersionConst::PushConfAndroid, "google-services-halvek.json");
    // The joined text follows the Android pair, 1.0.1 and 85, not the iOS pair, 1.0.0 and 84.
    EXPECT_EQ(VersionConst::VersionAndBuildNumber, "1.0.1(85)");
}
