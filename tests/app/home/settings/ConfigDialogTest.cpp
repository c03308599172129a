// The config dialog in the Home scene on the manual clock, with the option record written to the test's own save
// folder: the quiet second before a write, the sliders' silent set-up, the push switch, the write at the close
// of a change still pending, and the sound service following the volumes.

#include "app/common/sound/SoundManager.h"
#include "app/common/state/LocalSaveData.h"
#include "framework/SaveUtility.h"
#include "tests/app/home/settings/SettingsFixture.h"

namespace {

using namespace SettingsTest;

class ConfigDialogTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        EnterHomeAt(10);
        SetFrameStep(0.05);
        Orvane::SaveUtility::Delete(LocalSaveData::SaveKeyOption);
    }
    static LocalOptionSettings& Options() { return Store().LocalSaveData.OptionSettings(); }
    // Whether the option record was written since the last look (the file is taken away each time it is seen).
    static bool Written() {
        if (!Orvane::SaveUtility::Exists(LocalSaveData::SaveKeyOption)) return false;
        Orvane::SaveUtility::Delete(LocalSaveData::SaveKeyOption);
        return true;
    }
    static LocalOptionSettings Stored() {
        return Orvane::SaveUtility::Load<LocalOptionSettings>(LocalSaveData::SaveKeyOption);
    }
    Engine::Ref<ConfigDialogView> Open() {
        Home()->OpenConfigDialog();
        auto view = Top<ConfigDialogView>();
        EXPECT_TRUE(view && view->IsOpen());
        return view;
    }
    static void Close() { CommonDialog::Close<ConfigDialogView>(); }
};

TEST_F(ConfigDialogTest, AnOpeningUntouchedForTwoSecondsWritesOnce) {
    auto view = Open();
    EXPECT_EQ(view->_txtSoundConfig->GetText(), "Sound");  // the master texts, English for this player
    EXPECT_EQ(view->_txtPushLabel->GetText(), "ON/OFF");
    StepSeconds(0.9);
    EXPECT_FALSE(Written());
    StepSeconds(0.2);
    EXPECT_TRUE(Written());
    StepSeconds(0.9);
    Close();
    Step();
    EXPECT_FALSE(Written());
    EXPECT_FALSE(view->IsOpen());
}

TEST_F(ConfigDialogTest, OpeningSetsTheSlidersSilentlyAndAMovingSliderIsWrittenASecondAfterItStops) {
    Options().VolumeBgm.SetValue(0.3f);
    Options().VolumeSe.SetValue(0.6f);
    int changes = 0;
    auto counted = [&](float) { ++changes; };
    Rx::CompositeDisposable subs;
    for (auto* p : {&Options().VolumeBgm, &Options().VolumeSe, &Options().VolumeVoice}) subs.Add(p->Skip(1).Subscribe(counted));
    auto view = Open();
    EXPECT_FLOAT_EQ(view->_sldVolumeBgm->Value(), 0.3f);
    EXPECT_FLOAT_EQ(view->_sldVolumeSe->Value(), 0.6f);
    EXPECT_FLOAT_EQ(view->_sldVolumeVoice->Value(), 0.5f);
    EXPECT_EQ(changes, 0) << "the opening raised a slider change";

    auto sound = SoundManager::Instance();
    // Moved every 0.25 s for 2 s: the save keeps being put off.
    for (int i = 1; i <= 8; ++i) {
        view->_sldVolumeBgm->SetValue(0.3f + 0.05f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(Options().VolumeBgm.Value(), view->_sldVolumeBgm->Value());
        EXPECT_FLOAT_EQ(sound->Track(SoundManager::TrackBgm)->volume, view->_sldVolumeBgm->Value());
        StepSeconds(0.25);
        EXPECT_FALSE(Written()) << i;
    }
    view->_sldVolumeSe->SetValue(0.2f);
    EXPECT_FLOAT_EQ(sound->Track(SoundManager::TrackSe)->volume, 0.2f);
    EXPECT_FLOAT_EQ(sound->Track(SoundManager::TrackJgl)->volume, 0.2f);
    view->_sldVolumeVoice->SetValue(0.9f);
    EXPECT_FLOAT_EQ(sound->Track(SoundManager::TrackVic)->volume, 0.9f);
    EXPECT_EQ(changes, 10);
    StepSeconds(0.9);
    EXPECT_FALSE(Written());
    StepSeconds(0.2);
    ASSERT_TRUE(Orvane::SaveUtility::Exists(LocalSaveData::SaveKeyOption));
    const LocalOptionSettings stored = Stored();
    EXPECT_FLOAT_EQ(stored.VolumeBgm.Value(), 0.7f);
    EXPECT_FLOAT_EQ(stored.VolumeSe.Value(), 0.2f);
    EXPECT_FLOAT_EQ(stored.VolumeVoice.Value(), 0.9f);
    EXPECT_TRUE(Written());
}

TEST_F(ConfigDialogTest, ThePushSwitchPressedTwiceIsWrittenOnceASecondAfterTheSecondPress) {
    auto view = Open();
    StepSeconds(1.1);
    ASSERT_TRUE(Written());  // the opening's save
    ASSERT_FALSE(view->IsPushOn());
    Tap(*view->_btnPush);
    EXPECT_TRUE(view->IsPushOn());
    EXPECT_TRUE(Options().IsUsePush.Value());
    StepSeconds(0.5);
    Tap(*view->_btnPush);
    EXPECT_FALSE(view->IsPushOn());
    EXPECT_FALSE(Options().IsUsePush.Value());
    StepSeconds(0.9);
    EXPECT_FALSE(Written());
    StepSeconds(0.2);
    EXPECT_TRUE(Written());
    StepSeconds(2);
    EXPECT_FALSE(Written());
}

TEST_F(ConfigDialogTest, AChangeHalfASecondBeforeTheCloseIsWrittenAtTheClose) {
    auto view = Open();
    StepSeconds(1.1);
    ASSERT_TRUE(Written());
    view->_sldVolumeVoice->SetValue(0.1f);
    StepSeconds(0.5);
    EXPECT_FALSE(Written());
    Close();
    ASSERT_TRUE(Orvane::SaveUtility::Exists(LocalSaveData::SaveKeyOption)) << "a pending change is written at the close";
    EXPECT_FLOAT_EQ(Stored().VolumeVoice.Value(), 0.1f);
    EXPECT_TRUE(Written());
    EXPECT_FALSE(view->IsSavePending());
    StepSeconds(2);
    EXPECT_FALSE(Written());
}

TEST_F(ConfigDialogTest, ATapOutsideClosesTheDialog) {
    auto view = Open();
    Step();
    Press({30, 30});
    EXPECT_FALSE(view->IsOpen());
    EXPECT_TRUE(Written()) << "the opening's save, written at the close";
}

}  // namespace
