// The title debug panel on the title scene as the program runs it (the title's fixture: the program's
// registrations, the local game server in-process, a fresh data folder): the stored profile id, the server names,
// the profiles of the settings file, and the device wipe of its two buttons on real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/sound/SoundResourceManager.h"
#include "app/title/debug/TitleDebugPresenter.h"
#include "app/title/debug/TitleDebugView.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/SaveUtility.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/app/title/TitleFixture.h"

namespace {

namespace fs = std::filesystem;

// Drives the panel through the running scene. The tests prepare the stored state first, call
// StartTitle, then read or press the view's own widgets.
class TitleDebugPanelTest : public TitleTest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        SetFrameStep(0.05);
    }
    // Title and Panel look their presenter up on each call, so no reference outlives a TearDown
    // and SetUp inside a test. The result can be null until the scene has been built.
    static Engine::Ref<TitlePresenter> Title() { return Orvane::Events::GetReference<TitlePresenter>(); }
    static Engine::Ref<TitleDebugPresenter> Panel() { return Orvane::Events::GetReference<TitleDebugPresenter>(); }
    // Stored ids and settings files have to be in place before this call, because the panel takes
    // them up while the title starts. The checks at the end cover what View() dereferences.
    void StartTitle() {
        BootProgram();
        ASSERT_TRUE(RunUntil([] { return Title() && Title()->IsStartUpEnded(); }, 60));
        ASSERT_TRUE(Panel() && Panel()->IsInitialized());
        ASSERT_TRUE(Panel()->_view);
    }
    // Valid only after StartTitle: neither the presenter nor its view is checked for null here.
    static TitleDebugView& View() { return *Panel()->_view; }
    // The texts come in dropdown order, and that position is also the profile id.
    static std::vector<std::string> Options() {
        std::vector<std::string> names;
        for (const auto& option : View()._drpServerName->Options()) names.push_back(option.text);
        return names;
    }
    // Creates the parent folders and a one-byte file, so that a later check for an emptied or
    // removed folder has something to prove.
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "x";
    }
};

TEST_F(TitleDebugPanelTest, WithoutAStoredIdThePanelOffersTheSixServersAtDevelopAndStaysHidden) {
    // Makes sure the 0 seen below comes from the missing preference and not from a stored one.
    ASSERT_FALSE(Engine::PlayerPrefs::HasKey("SelectProfileId"));
    StartTitle();
    // Hidden means inactive only: the dropdown is filled all the same, as the next checks show.
    EXPECT_FALSE(View()._objTitleDebugView->ActiveSelf());
    EXPECT_EQ(Options(), (std::vector<std::string>{"develop", "stable", "qa", "application", "production", "local"}));
    EXPECT_EQ(View()._drpServerName->Value(), 0);
    EXPECT_EQ(View()._drpServerName->CaptionText()->GetText(), "develop");
    EXPECT_EQ(Panel()->SelectedProfileId(), 0);
    // The shipped settings name one profile, "Local": the last server's.
    ASSERT_EQ(Panel()->_profiles.size(), 6u);
    const auto local = Orvane::FrameworkSettings::Object()->FindProfile("Local");
    ASSERT_TRUE(local);
    EXPECT_EQ(Panel()->_profiles[5].BaseUri, local->BaseUri);
    EXPECT_EQ(Panel()->_profiles[5].HashSecret, local->HashSecret);
    // The five servers without a profile in the settings still get an entry, with an empty
    // address, so the indexes keep matching the dropdown.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Panel()->_profiles[i].BaseUri, "") << TitleDebugPresenter::ServerNames[i];
    EXPECT_FALSE(Log().Contains(local->HashSecret)) << "nothing of a profile is logged";
    EXPECT_FALSE(Log().Contains(Sys::LogType::Warning, "SelectProfileId"));
}

// Valid ids run from 0 to 5. The cases take the last valid one (5), the first past the end (6),
// one further out (9) and a negative one; each invalid id shows server 0.
TEST_F(TitleDebugPanelTest, AStoredIdOutsideTheServersIsTakenAsTheFirstWithAWarning) {
    struct Case {
        int stored;
        int shown;
        bool warned;
    };
    for (const Case& c : {Case{3, 3, false}, Case{5, 5, false}, Case{9, 0, true}, Case{6, 0, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.stored);
        // Written before StartTitle, since the panel reads the id during start-up.
        Engine::PlayerPrefs::SetInt("SelectProfileId", c.stored);
        StartTitle();
        EXPECT_EQ(Panel()->SelectedProfileId(), c.shown);
        EXPECT_EQ(View()._drpServerName->Value(), c.shown);
        EXPECT_EQ(View()._drpServerName->CaptionText()->GetText(), TitleDebugPresenter::ServerNames[static_cast<std::size_t>(c.shown)]);
        // Compared with the expected flag, so ids 3 and 5 also prove that no warning appears for
        // them.
        EXPECT_EQ(Log().Contains(Sys::LogType::Warning, "SelectProfileId " + std::to_string(c.stored)), c.warned);
        // A stored 9 stays 9 although the panel shows 0: the fallback applies to the display
        // alone.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("SelectProfileId"), c.stored) << "nothing writes the preference";
        // Each case needs a newly started program. The loop ends on SetUp, which pairs with the
        // TearDown that the test framework runs after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(TitleDebugPanelTest, TheProfilesComeFromTheSettingsFileByServerName) {
    // A settings file of the test's own (the fixture's profile still points the client at the test server).
    const fs::path file = Temp().Path() / "FrameworkSettings.json";
    // Names are matched without regard to case: "QA" serves "qa" and "Local" serves "local".
    // "staging" is no server of the panel and is ignored, while stable, application and production
    // have no entry here.
    std::ofstream(file, std::ios::binary) << R"({"LocalMasters": ["local_texts"], "CurrentProfile": "Local", "Profiles": [
        {"Name": "develop", "BaseUri": "http://develop.example.invalid", "HashSecret": "develop-secret-1"},
        {"Name": "QA", "BaseUri": "http://qa.example.invalid", "TimeoutSeconds": 30},
        {"Name": "staging", "BaseUri": "http://staging.example.invalid"},
        {"Name": "Local", "BaseUri": "http://127.0.0.1:8080"}]})";
    // Has to come before StartTitle, so that the panel builds its profiles from this file.
    Orvane::FrameworkSettings::RegisterLoader(file.string());
    StartTitle();
    const auto& profiles = Panel()->_profiles;
    ASSERT_EQ(profiles.size(), 6u);
    // Indexed by server: develop, stable, qa, application, production, local.
    const std::vector<std::string> addresses = {"http://develop.example.invalid", "", "http://qa.example.invalid", "", "",
                                                "http://127.0.0.1:8080"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(profiles[i].BaseUri, addresses[i]) << TitleDebugPresenter::ServerNames[i];
    EXPECT_EQ(profiles[0].HashSecret, "develop-secret-1");
    EXPECT_EQ(profiles[2].TimeoutSeconds, 30);
    // 10 and encryption switched on are what a profile holds when no entry fills it; the 30 of
    // "qa" above was read from the file.
    EXPECT_EQ(profiles[1].TimeoutSeconds, 10) << "an unnamed server's profile is an empty one";
    EXPECT_TRUE(profiles[1].RequestEncryption);
    EXPECT_FALSE(Log().Contains("develop-secret-1"));
}

// Both buttons run the same wipe and share the checks below; they differ in what follows, the Logo
// scene after the reset and the Title scene kept after the server change.
TEST_F(TitleDebugPanelTest, BothButtonsWipeTheDeviceTheResetRestartsAtTheLogoAndTheServerChangeStays) {
    struct Case {
        const char* what;
        bool reset;
    };
    for (const Case& c : {Case{"reset", true}, Case{"change server", false}}) {
        SCOPED_TRACE(c.what);
        StartTitle();
        // What a device keeps: the catalogs and bundles of the download, the three records, the signed-in user in
        // the runtime store, the sound folder and its hash.
        const fs::path catalogs = Orvane::AddressableAssets::AddressablesUtility::LocalCatalogPath();
        // Start-up has to have left a catalog here, or the emptiness check after the press would
        // prove nothing.
        ASSERT_FALSE(fs::is_empty(catalogs));
        const fs::path bundles = Assets::Addressables::BundleFolder();
        Touch(fs::path(bundles) / "bundle_a" / "0" / "__data");
        // Each record is saved as well as changed, because the checks after the press read the
        // stored records back through a new object.
        auto& save = RuntimeData::Instance().LocalSaveData;
        save.SaveUserData("uuid-wiped", 4242, "WIPED-ID");
        save.OptionSettings().LanguageType.SetValue(LmrConst::LangEn);
        save.SaveOptionSettings();
        save.LocalPlayData().TapCountD = 33;
        save.SaveLocalPlayData();
        ASSERT_FALSE(RuntimeData::Instance().ServerInfo.CatalogKey.IsNullOrEmpty());
        const fs::path sounds = SoundResourceManager::LocalFolder();
        Touch(sounds / "CS_Voice_Earlier.acb");
        Orvane::SaveUtility::Save(SoundResourceManager::SoundResourceHashKey, std::string("earlier-hash"));
        // Copies taken before the press, to compare with the client's live settings afterwards.
        const std::string baseUri = Orvane::Network::Api::BaseUri;
        const std::string secret = Orvane::Network::Api::HashSecret;

        View()._objTitleDebugView->SetActive(true);  // as a developer build would show it
        if (c.reset) {
            View()._btnResetUser->Press();
        } else {
            // Index 5 is "local", away from the preselected 0, so the press comes with a real
            // change of selection.
            View()._drpServerName->SetValue(5);
            View()._btnChangeServer->Press();
        }
        // The wipe ran within the press.
        EXPECT_TRUE(fs::is_directory(catalogs));
        // The catalog and bundle folders stay and lose their contents, whereas the sound folder is
        // removed altogether.
        EXPECT_TRUE(fs::is_empty(catalogs));
        EXPECT_TRUE(fs::is_directory(bundles));
        EXPECT_TRUE(fs::is_empty(bundles));
        EXPECT_FALSE(RuntimeData::Instance().UserData.IsLoggedIn());
        EXPECT_TRUE(RuntimeData::Instance().ServerInfo.CatalogKey.IsNullOrEmpty()) << "the runtime store emptied";
        EXPECT_FALSE(fs::exists(sounds)) << "the sound folder went";
        EXPECT_FALSE(Orvane::SaveUtility::Exists(SoundResourceManager::SoundResourceHashKey));
        // A new object shows what is left in storage, not the values still held in memory by save.
        LocalSaveData reread;
        EXPECT_FALSE(reread.ExistsUser()) << "the user record went";
        EXPECT_EQ(reread.OptionSettings().LanguageType.Value(), 1) << "the language back to 1, saved";
        EXPECT_EQ(reread.LocalPlayData().TapCountD, 0) << "the play record went";
        // The API client keeps its server.
        EXPECT_EQ(Orvane::Network::Api::BaseUri, baseUri);
        EXPECT_EQ(Orvane::Network::Api::HashSecret, secret);
        if (c.reset) {
            // The scene change takes frames to arrive, so this waits for it.
            ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Logo"; }, 10));
        } else {
            // Time has to pass before the check: the scene is "Title" at the moment of the press
            // anyway, and only later frames can show that no change follows.
            StepSeconds(2);
            EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
        }
        EXPECT_FALSE(Log().Contains(Sys::LogType::Error, "device wipe"));
        // Gives the second button a newly prepared device, since the first has already wiped this
        // one.
        TearDown();
        SetUp();
    }
}

}  // namespace
