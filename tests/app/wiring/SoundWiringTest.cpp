/*
 * Installs the app's sound wiring and checks that the sound service reads live state: values are
 * written to RuntimeData after Install and must show through SoundServices. The second test sends
 * an effect through UiSoundStandIn and knows it arrived by the error line of a sound manager that
 * is not initialised. Services and player are static, so TearDown clears both.
 */
#include "app/wiring/SoundWiring.h"

#include <gtest/gtest.h>

#include "app/common/ui/CommonDialogStandIns.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "app/common/state/RuntimeData.h"
#include "tests/support/EngineFixture.h"

class SoundWiringTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        SoundServices::Reset();
        UiSoundStandIn::Player = {};
        EngineTest::TearDown();
    }
};

TEST_F(SoundWiringTest, TheSoundServiceFollowsTheAppsRecordsAndServerInformation) {
    SoundWiring::Install();
    SoundServices& services = SoundServices::Current();
    auto& save = RuntimeData::Instance().LocalSaveData;

    save.OptionSettings().VolumeBgm.SetValue(0.25f);  // the option record and the service share the value
    EXPECT_FLOAT_EQ(services.VolumeBgm.Value(), 0.25f);

    // Set after Install, so PlayRecord has to read the save data when it is asked; 60004 has no
    // entry and must answer false.
    save.LocalPlayData().DownloadingSongId = 60002;
    save.LocalPlayData().SongEntry[60003] = true;
    ASSERT_TRUE(services.PlayRecord);
    EXPECT_EQ(services.PlayRecord->DownloadingSongId(), 60002);
    EXPECT_TRUE(services.PlayRecord->IsEntrySong(60003));
    EXPECT_FALSE(services.PlayRecord->IsEntrySong(60004));

    RuntimeData::Instance().ServerInfo.AssetBundleHostname = "http://127.0.0.1/assets";
    EXPECT_EQ(services.AssetBundleHostname(), "http://127.0.0.1/assets");

    ASSERT_TRUE(services.Songs);
    EXPECT_FALSE(services.Songs->GetById(987654));  // no master data loaded: no row, never a crash
}

TEST_F(SoundWiringTest, ButtonAndDialogEffectsPlayThroughTheRunningSoundManager) {
    SoundWiring::Install();
    UiSoundStandIn::PlaySe(UiSoundStandIn::SeOk01);  // no sound manager yet: nothing plays, none is made
    EXPECT_FALSE(Engine::FindObjectOfType<SoundManager>());

    auto go = Engine::GameObject::Create("Sound");
    // The bare component is enough, because its error line names the effect that reached it.
    go->AddComponent<SoundManager>();
    UiSoundStandIn::PlaySe(UiSoundStandIn::SeOk01);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "PlaySe before the sound service was initialised: SE_ok001"));
}
