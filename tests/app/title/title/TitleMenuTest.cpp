// The title's menu with its entries, the terms dialog's text dialogs, the cache clear on real files and the
// language buttons, as the program runs them against the local game server in-process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/account/TakeOverExtDialogView.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/sound/SoundResourceManager.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "app/news/NoticeDialogPresenter.h"
#include "app/title/title/AskTermsDialogView.h"
#include "app/title/title/TitleMenuDialogView.h"
#include "app/title/title/TitlePresenter.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/SaveUtility.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/app/title/TitleFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace {

namespace fs = std::filesystem;
using Dialogs = TestSupport::DialogTestHelper;
using Orvane::DialogButtonType;

// Boots the program for each test, waits for the title's start-up to end, then presses buttons or
// calls the presenter directly and steps frames until the expected dialog or scene shows up. The
// helpers look up the presenter and the dialogs afresh on each call, so they also work after a
// second boot within one test. Two tests loop over cases and call TearDown and SetUp by hand after
// each one, which gives each case its own program and data folder. Whatever a test expects to be
// saved is read through a new LocalSaveData or from the files, not from the running program's
// copy.
class TitleMenuTest : public TitleTest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        // Set after the base set-up, and so set again for each case of the tests that call SetUp
        // by hand.
        SetFrameStep(0.05);
    }
    // Empty until the title's presenter exists, which is why the wait in StartTitle tests it
    // before asking it anything.
    static Engine::Ref<TitlePresenter> Title() { return Orvane::Events::GetReference<TitlePresenter>(); }
    void StartTitle() {
        BootProgram();
        // A failed ASSERT returns from this helper only; the calling test runs on from the next
        // statement.
        ASSERT_TRUE(RunUntil([] { return Title() && Title()->IsStartUpEnded(); }, 60));
    }
    static Engine::Ref<TitleMenuDialogView> Menu() { return Dialogs::TopView<TitleMenuDialogView>(); }
    // Needs a started title. The menu is not assumed to be there right after the press, so this
    // waits for it and callers can use Menu() at once.
    void OpenMenu() {
        Title()->_view->_btnMenu->Press();
        ASSERT_TRUE(RunUntil([] { return bool(Menu()); }, 5));
    }
    static bool NewsOpen() {
        auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>();
        // The order matters: the presenter may be missing, or present without a view, before there
        // is a dialog to ask.
        return notice && notice->_view && notice->_view->IsOpen();
    }
    // The top-most open common dialog's title, or "".
    static std::string CommonTitle() {
        // Tests compare the result with "" to say that no common dialog is open; a dialog with an
        // empty title would read the same.
        auto view = Dialogs::TopView<CommonDialogView>();
        return view ? view->_title->GetText() : std::string();
    }
    static std::string MasterText(const char* key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }
};

TEST_F(TitleMenuTest, TheMenuShowsItsEntriesAndATapOutsideClosesItWithNoEntryRun) {
    StartTitle();
    OpenMenu();
    auto menu = Menu();
    EXPECT_EQ(menu->_title->GetText(), "メニュー");
    EXPECT_EQ(menu->_btnA->BaseTxt()->GetText(), "OK") << "the default first-button label";
    const char* labels[] = {"お知らせ", "データ引き継ぎ", "お問い合わせ", "キャッシュクリア"};
    // Paired with the labels by index: _btn1 with the first label, _btn4 with the last.
    const Engine::Ref<CommonButton> entries[] = {menu->_btn1, menu->_btn2, menu->_btn3, menu->_btn4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(entries[i]->BaseTxt()->GetText(), labels[i]);
    // A press on the back area, away from the dialog.
    Engine::Input::InjectPress(0, {540, 60});
    // A frame between press and release lets the input be seen going down and then up, as a real
    // tap is.
    Step();
    Engine::Input::InjectRelease(0, {540, 60});
    Step(2);
    EXPECT_FALSE(Menu());
    EXPECT_FALSE(NewsOpen());
    EXPECT_FALSE(Dialogs::TopView<TakeOverExtDialogView>());
    // The third and fourth entries both open a common dialog, so this one check covers the two of
    // them.
    EXPECT_EQ(CommonTitle(), "");
}

TEST_F(TitleMenuTest, EachEntryDoesWhatTheMenuSays) {
    struct Case {
        const char* what;
        DialogButtonType kind;
        const char* tag;
        bool menuStays;
        std::function<bool()> opened;  // what the entry opened
    };
    // The news and the support confirmation open over the menu and leave it there; the take-over
    // and the cache clear replace it. Button A opens nothing, so its condition holds at once and
    // only the menu's closing is tested.
    const Case cases[] = {
        {"the news", DialogButtonType::Other, "TitleMenu1", true, [] { return NewsOpen(); }},
        {"the take-over", DialogButtonType::Other, "TitleMenu2", false,
         [] { return bool(Dialogs::TopView<TakeOverExtDialogView>()); }},
        {"the support confirmation", DialogButtonType::Other, "TitleMenu3", true,
         [] { return CommonTitle() == "お問い合わせ"; }},
        {"the cache clear's question", DialogButtonType::Other, "TitleMenu4", false,
         [] { return CommonTitle() == "キャッシュクリア"; }},
        {"button A", DialogButtonType::Decision, "", false, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTitle();
        OpenMenu();
        ASSERT_TRUE(Dialogs::Press<TitleMenuDialogView>(c.kind, c.tag));
        ASSERT_TRUE(RunUntil(c.opened, 5));
        // The opened dialog may be found while the menu is still closing, so the menu gets two
        // more frames before its presence is read.
        Step(2);
        EXPECT_EQ(bool(Menu()), c.menuStays);
        // The next entry on a fresh engine, data folder and server.
        TearDown();
        // The loop ends on a SetUp, so the part below starts fresh and the framework's own
        // TearDown has a set-up to match. A case that fails an ASSERT leaves before this pair and
        // is torn down by the framework.
        SetUp();
    }
    StartTitle();
    // The support confirmation's texts, and its first button keeps it open.
    OpenMenu();
    ASSERT_TRUE(Dialogs::Press<TitleMenuDialogView>(DialogButtonType::Other, "TitleMenu3"));
    ASSERT_TRUE(RunUntil([] { return CommonTitle() == "お問い合わせ"; }, 5));
    auto support = Dialogs::TopView<CommonDialogView>();
    // Read while the dialog is open, before the Cancel press below takes it away.
    EXPECT_EQ(support->_body->GetText(), MasterText("SUPPORT_CONFIRM"));
    EXPECT_EQ(support->_btnA->BaseTxt()->GetText(), MasterText("BUTTON_YES"));
    EXPECT_EQ(support->_btnB->BaseTxt()->GetText(), MasterText("BUTTON_NO"));
    ASSERT_TRUE(Dialogs::Press<CommonDialogView>(DialogButtonType::Cancel));
    Step(2);
    EXPECT_EQ(CommonTitle(), "");
    EXPECT_TRUE(Menu()) << "the menu stayed beneath";
}

TEST_F(TitleMenuTest, TheTermsDialogStaysBeneathItsTextDialogs) {
    StartTitle();
    // Opened through the presenter, so no start tap is involved.
    Title()->OpenAskTermsDialog();
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<AskTermsDialogView>()); }, 5));
    // Kept for both rounds, so each text dialog's sorting order is compared with that of the same
    // terms dialog.
    auto terms = Dialogs::TopView<AskTermsDialogView>();
    struct Case {
        const char* tag;
        const char* titleKey;
        const char* bodyKey;
    };
    for (const Case& c : {Case{"Terms", "TERMS_TITLE", "TERMS_BODY"}, Case{"Policy", "POLICY_TITLE", "POLICY_BODY"}}) {
        SCOPED_TRACE(c.tag);
        // The tag picks which of the dialog's extra buttons is pressed; the two keys name the
        // master texts its dialog must show.
        ASSERT_TRUE(Dialogs::Press<AskTermsDialogView>(DialogButtonType::Other, c.tag));
        ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<ScrollDialogView>()); }, 5));
        auto text = Dialogs::TopView<ScrollDialogView>();
        EXPECT_EQ(text->_title->GetText(), MasterText(c.titleKey));
        EXPECT_EQ(text->_body->GetText(), MasterText(c.bodyKey));
        EXPECT_EQ(text->_btnA->BaseTxt()->GetText(), "閉じる");
        EXPECT_GT(text->DialogCanvas()->SortingOrder(), terms->DialogCanvas()->SortingOrder()) << "above the terms";
        ASSERT_TRUE(Dialogs::Press<ScrollDialogView>(DialogButtonType::Decision));
        Step(2);
        EXPECT_FALSE(Dialogs::TopView<ScrollDialogView>());
        EXPECT_TRUE(Dialogs::TopView<AskTermsDialogView>()) << "the terms dialog is still there";
    }
    // No back-area close; Cancel closes it and signs nothing up.
    Engine::Input::InjectPress(0, {540, 40});
    Step();
    Engine::Input::InjectRelease(0, {540, 40});
    Step(2);
    // An ASSERT, because the Cancel press below needs the dialog to have survived the tap outside.
    ASSERT_TRUE(Dialogs::TopView<AskTermsDialogView>());
    ASSERT_TRUE(Dialogs::Press<AskTermsDialogView>(DialogButtonType::Cancel));
    Step(2);
    EXPECT_FALSE(Dialogs::TopView<AskTermsDialogView>());
    // Time for a call set off by the closing to reach the server before the count is read.
    StepSeconds(1);
    EXPECT_EQ(Calls("/account/sign_up"), 0);
}

TEST_F(TitleMenuTest, TheCacheClearEmptiesTheDownloadsFetchesThemAgainAndKeepsThePlayersRecords) {
    StartTitle();
    auto& save = RuntimeData::Instance().LocalSaveData;
    // With a saved user present, a login after the download would be possible, which gives the
    // zero login count at the end its meaning.
    save.SaveUserData("uuid-kept", 4242, "KEPT-ID");
    save.OptionSettings().LanguageType.SetValue(LmrConst::LangEn);
    save.SaveOptionSettings();
    save.LocalPlayData().TapCountD = 33;
    // Song 60002 sits in the same record as the tap count of 33. The clear must reset the song
    // entries and keep the count, so dropping the whole record would fail the test.
    save.LocalPlayData().SongEntry[60002] = true;
    save.SaveLocalPlayData();
    const fs::path catalogs = Orvane::AddressableAssets::AddressablesUtility::LocalCatalogPath();
    // The next line dereferences the folder's first entry, which is only valid when there is one.
    ASSERT_FALSE(fs::is_empty(catalogs));
    const fs::file_time_type catalogTime = fs::last_write_time(*fs::directory_iterator(catalogs));

    // The sound folder and its hash record as an earlier download left them.
    const fs::path sounds = SoundResourceManager::LocalFolder();
    // A name the new download does not bring, so its absence later shows a deletion and not an
    // overwrite.
    const fs::path earlier = sounds / "CS_Voice_Earlier.acb";
    fs::create_directories(sounds);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // checks below.
    std::ofstream(earlier, std::ios::binary) << "a sheet of an earlier catalog";
    // Differs from the server's hash, so the final comparison can tell a new record from this one.
    Orvane::SaveUtility::Save(SoundResourceManager::SoundResourceHashKey, std::string("earlier-hash"));
    // Without these two checks, the later "does not exist" results could pass on files that were
    // never written.
    ASSERT_TRUE(fs::exists(earlier));
    ASSERT_TRUE(Orvane::SaveUtility::Exists(SoundResourceManager::SoundResourceHashKey));

    Title()->OpenCashClearDialog();
    ASSERT_TRUE(RunUntil([] { return CommonTitle() == "キャッシュクリア"; }, 5));
    auto question = Dialogs::TopView<CommonDialogView>();
    EXPECT_EQ(question->_btnA->BaseTxt()->GetText(), "はい");
    EXPECT_EQ(question->_btnB->BaseTxt()->GetText(), "いいえ");
    ASSERT_TRUE(Dialogs::Press<CommonDialogView>(DialogButtonType::Decision));
    // The clear's deletions run at once, before the set-up asks the host again.
    EXPECT_FALSE(fs::exists(earlier)) << "the sound folder went";
    // No frame is stepped between the press and these checks. They must stay ahead of the wait
    // below, during which the download writes the hash record again.
    EXPECT_FALSE(Orvane::SaveUtility::Exists(SoundResourceManager::SoundResourceHashKey));
    ASSERT_TRUE(RunUntil([] {
        // Waits on the body text, since the question dialog before it is a common dialog too.
        auto view = Dialogs::TopView<CommonDialogView>();
        return view && view->_body->GetText() == "キャッシュクリアが完了しました";
    }, 30));
    // The catalog came again; the sound hash record went with the sound folder and came back with the download.
    ASSERT_FALSE(fs::is_empty(catalogs));
    // Not strictly later, because a coarse file clock can give both writes the same time.
    EXPECT_GE(fs::last_write_time(*fs::directory_iterator(catalogs)), catalogTime);
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(sounds / "CS_Voice_Common.acb"));
    ASSERT_TRUE(Orvane::SaveUtility::Exists(SoundResourceManager::SoundResourceHashKey));
    EXPECT_EQ(Orvane::SaveUtility::Load<std::string>(SoundResourceManager::SoundResourceHashKey),
              SoundResourceManager::ServerHash().Value());
    // The player's records stay, apart from the song data.
    LocalSaveData reread;
    // A new object holds none of the values set above, so what it reports comes from storage. The
    // user must exist before the values below are read.
    ASSERT_TRUE(reread.ExistsUser());
    EXPECT_EQ(reread.Uuid().Value(), "uuid-kept");
    EXPECT_EQ(reread.IdentificationId().Value(), "KEPT-ID");
    EXPECT_EQ(reread.OptionSettings().LanguageType.Value(), LmrConst::LangEn);
    EXPECT_EQ(reread.LocalPlayData().TapCountD, 33);
    EXPECT_FALSE(reread.LocalPlayData().IsEntrySong(60002)) << "the song entries back to the first song alone";
    EXPECT_TRUE(reread.LocalPlayData().IsEntrySong(60001));
    ASSERT_TRUE(Dialogs::Press<CommonDialogView>(DialogButtonType::Decision));
    Step(2);
    EXPECT_EQ(CommonTitle(), "");
    EXPECT_EQ(Calls("/account/login"), 0) << "no login follows the cache clear's download";
}

TEST_F(TitleMenuTest, ALanguageButtonSavesItsLanguageAndRestartsAtTheLogoWithFade) {
    for (int language : {LmrConst::LangJa, LmrConst::LangEn, LmrConst::LangZhTW}) {
        SCOPED_TRACE(language);
        StartTitle();
        auto view = Title()->_view;
        // Read anew for each case: the data folder is fresh, so this is the starting language and
        // not the one the previous case chose.
        const int current = RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.Value();
        for (const auto& [number, button] : view->LanguageButtons())
            EXPECT_EQ(button->BaseImg()->GetColor(), number == current ? LmrConst::ColorEnableBtn : LmrConst::ColorDisableBtn);
        // Inert under the tap guard.
        view->SetActiveTapGuard(true);
        // The same press is made twice, under the guard and without it, so the guard alone
        // accounts for the different outcome.
        view->LanguageButtons().at(language)->Press();
        Step(2);
        EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
        view->SetActiveTapGuard(false);
        view->LanguageButtons().at(language)->Press();
        Step();
        // Checked one frame after the press, while the fade is still heading for full cover and
        // before the scene changes.
        EXPECT_EQ(Orvane::Events::GetReference<SceneFadePresenter>()->View()->AlphaTarget(), 1.0f) << "with fade";
        ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Logo"; }, 10));
        LocalSaveData reread;
        // Loading into a new object shows that the language reached the file before the restart,
        // not just the running settings.
        reread.Load();
        EXPECT_EQ(reread.OptionSettings().LanguageType.Value(), language);
        TearDown();
        SetUp();
    }
}

}  // namespace
