#include "app/wiring/AccountWiring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/api/AccountAPI.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/RuntimeData.h"
#include "app/wiring/SoundWiring.h"
#include "framework-addressables/AddressablesUtility.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

class AccountWiringTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _saved = AccountAPI::Services();
        SoundWiring::Install();  // the song record reached by the sound service, as at start-up
        AccountWiring::Install();
    }
    void TearDown() override {
        AccountAPI::Services() = _saved;
        SoundServices::Reset();
        RuntimeData::Instance().Clear();
        EngineTest::TearDown();
    }
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    AccountAPI::ResetServices _saved;
};

TEST_F(AccountWiringTest, TheResetStepsClearWhatIsThereAndToleratePartsThatNeverExisted) {
    auto& services = AccountAPI::Services();
    const fs::path catalogs = Orvane::AddressableAssets::AddressablesUtility::LocalCatalogPath();
    const fs::path sounds = SoundConst::GetLocalInstallPath();

    // A fresh device: no catalog folder, no sound folder.
    fs::remove_all(catalogs);
    EXPECT_NO_THROW(services.DeleteCatalogFiles());
    EXPECT_NO_THROW(services.DeleteSoundCache());
    EXPECT_NO_THROW(services.ClearAssetBundleCache());

    // A device that downloaded content: the catalog files and the sound files go, the song record resets.
    Touch(catalogs / "catalog.json");
    Touch(sounds / "BGM005.acb");
    auto& play = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    play.SongEntry[60003] = true;
    services.DeleteCatalogFiles();
    services.DeleteSoundCache();
    EXPECT_TRUE(fs::is_directory(catalogs));
    EXPECT_TRUE(fs::is_empty(catalogs));
    EXPECT_FALSE(fs::exists(sounds / "BGM005.acb"));
    EXPECT_FALSE(play.IsEntrySong(60003));

    // Without a font service the local records are reloaded and the language defaults to 1.
    auto& options = RuntimeData::Instance().LocalSaveData.OptionSettings();
    options.LanguageType.SetValue(0);
    services.CheckLanguage();
    EXPECT_EQ(options.LanguageType.Value(), 1);
}
