// The title's road in, as the program runs it against the local game server in-process: the start tap and its
// filters, the terms dialog and the sign-up, the login with its day check, the hand-over to the first story, Home
// or the login bonus, and the failures along the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/account/TakeOverExtDialogView.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/StandInScenePresenter.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "app/news/NoticeDialogPresenter.h"
#include "app/title/title/AskTermsDialogView.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/SaveUtility.h"
#include "framework/network/DateManager.h"
#include "framework/network/ServerDateTime.h"
#include "platform/engine/Find.h"
#include "platform/engine/Time.h"
#include "tests/app/title/TitleFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace {

using Scene = SceneConst::Scene;
using Paths = std::vector<std::string>;
using Dialogs = TestSupport::DialogTestHelper;
using Orvane::DialogButtonType;

const Paths StartUp = {"/app/get_server_info", "/app/get_server_info", "/app/make_session", "/news/get_news_logout"};

class TitleLoginTest : public TitleTest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        SetFrameStep(0.05);
    }
    static Engine::Ref<TitlePresenter> Title() { return Orvane::Events::GetReference<TitlePresenter>(); }
    static bool InScene(const std::string& name) {
        return !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() &&
               Orvane::SceneBase::CurrentSceneName() == name;
    }
    // Boots (or starts again on the same data folder) and runs to the end of the title's start-up.
    void StartTitle(bool restart = false) {
        if (restart) {
            RestartProgram();
        } else {
            BootProgram();
        }
        ASSERT_TRUE(RunUntil([] { return Title() && Title()->IsStartUpEnded(); }, 60)) << "the title's start-up";
        _mark = ReceivedPaths().size();
    }
    // The screen button's click, as a tap on it makes it.
    static void Tap() { Title()->_view->_btnScreen->Press(); }
    // The calls since the end of the start-up.
    Paths CallsSinceStart() const {
        const Paths all = ReceivedPaths();
        return Paths(all.begin() + static_cast<std::ptrdiff_t>(std::min(_mark, all.size())), all.end());
    }
    int TapSounds() const { return _audio->Count("CS_SE_internal/SE_ok001"); }
    // The first run's new player: tap, agree, until the first story.
    void SignUpToTheFirstStory() {
        StartTitle();
        Tap();
        ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<AskTermsDialogView>()); }, 10));
        ASSERT_TRUE(Dialogs::Press<AskTermsDialogView>(DialogButtonType::Decision));
        ASSERT_TRUE(RunUntil([] { return InScene("StoryPlay"); }, 30));
    }
    std::int32_t UserId() const { return RuntimeData::Instance().LocalSaveData.UserId(); }
    std::string ErrorLines() {
        std::string lines;
        for (const auto& entry : Log().Entries())
            if (entry.type == Sys::LogType::Error || entry.type == Sys::LogType::Exception) lines += entry.message + "\n";
        return lines;
    }
    std::string BodyOf(const std::string& path) const {
        for (const auto& call : _server->Received())
            if (call.Path == path) return call.Json;
        return {};
    }

    std::size_t _mark = 0;
};

TEST_F(TitleLoginTest, ANewPlayerAgreesSignsUpAndPlaysTheFirstStoryWhoseEndLeadsHome) {
    StartTitle();
    auto title = Title();
    EXPECT_EQ(title->_view->_txtIdentificationKey->GetText(), "");
    Tap();
    EXPECT_EQ(TapSounds(), 1);
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<AskTermsDialogView>()); }, 10));
    auto terms = Dialogs::TopView<AskTermsDialogView>();
    EXPECT_EQ(terms->_title->GetText(), MasterManager::Instance().Text().GetTextByKey("ASK_TERMS_TITLE").Value());
    EXPECT_EQ(terms->_btnA->BaseTxt()->GetText(), "同意する");
    EXPECT_EQ(terms->_btnB->BaseTxt()->GetText(), "同意しない");
    EXPECT_EQ(terms->_txtBtnTerms->GetText(), MasterManager::Instance().Text().GetTextByKey("TERMS_TITLE").Value());
    EXPECT_TRUE(terms->_btnB->GetGameObject().ActiveSelf()) << "the layout shows both buttons";
    EXPECT_TRUE(CallsSinceStart().empty()) << "the terms come before any call";

    // Agreeing signs up; the ID label shows the new key while the title is still up.
    std::string label;
    ASSERT_TRUE(Dialogs::Press<AskTermsDialogView>(DialogButtonType::Decision));
    ASSERT_TRUE(RunUntil([&] {
        if (auto t = Title()) label = t->_view->_txtIdentificationKey->GetText();
        return InScene("StoryPlay");
    }, 30));
    auto& store = RuntimeData::Instance();
    ASSERT_FALSE(store.LocalSaveData.Uuid().IsNullOrEmpty()) << "the user record saved";
    EXPECT_EQ(label, "ID: " + store.LocalSaveData.IdentificationId().Value());
    const Paths road = {"/account/sign_up", "/mission/get_user_missions", "/home/get_home_info",
                        "/event/get_event_data", "/story/get_story_list"};
    const Paths calls = CallsSinceStart();
    ASSERT_GE(calls.size(), road.size());
    EXPECT_EQ(Paths(calls.begin(), calls.begin() + road.size()), road) << "then the story's own calls";
    EXPECT_EQ(Calls("/account/login"), 0) << "the sign-up road makes no login";
    EXPECT_NE(BodyOf("/account/sign_up").find("\"nickname\":\"nickname\""), std::string::npos) << BodyOf("/account/sign_up");
    EXPECT_NE(BodyOf("/account/sign_up").find("\"platform_id\":2"), std::string::npos);
    EXPECT_EQ(store.LocalSaveData.LocalPlayData().SelectStory, LmrConst::Story1st);
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::Title);
    EXPECT_GT(store.UserEvent.EventId, 0) << "the sample event runs";

    // The first story, tapped through to its end, leads Home.
    ASSERT_TRUE(RunUntil([this] {
        if (InScene("StoryPlay")) {
            InjectPress();
            Step();
            InjectRelease();
        }
        return InScene("Home");
    }, 120)) << "the story's end";
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(TitleLoginTest, TheNextStartLogsTheSavedPlayerInAfterTheDayCheck) {
    SignUpToTheFirstStory();
    const int downloads = Calls("/app/get_master_data");
    auto& play = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    play.LastLoginDay = 0;  // no day check yet: the login's is a new day
    play.TapCountD = 12;
    play.BattleLv = 5;
    RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();

    StartTitle(true);
    EXPECT_EQ(Calls("/app/get_master_data"), downloads) << "the stored archive";
    EXPECT_EQ(Title()->_view->_txtIdentificationKey->GetText(),
              "ID: " + RuntimeData::Instance().LocalSaveData.IdentificationId().Value());
    Tap();
    ASSERT_TRUE(RunUntil([] { return InScene("StoryPlay"); }, 30)) << "still in the tutorial: the first story";
    const Paths calls = CallsSinceStart();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "/account/login");
    EXPECT_EQ(calls[1], "/mission/get_user_missions");
    EXPECT_EQ(Calls("/account/sign_up"), 1);
    const std::string login = BodyOf("/account/login");
    EXPECT_NE(login.find("\"uuid\":\"" + RuntimeData::Instance().LocalSaveData.Uuid().Value() + "\""), std::string::npos)
        << login;
    EXPECT_NE(login.find("\"user_id\":" + std::to_string(UserId())), std::string::npos) << login;
    EXPECT_NE(login.find("\"language\":\"ja\""), std::string::npos) << login;

    // The day check ran on the login road.
    const auto& checked = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    EXPECT_EQ(checked.LastLoginDay, Orvane::Network::ServerDateTime::Now().Day());
    EXPECT_EQ(checked.TapCountD, 0);
    EXPECT_EQ(checked.BattleLv, 1);
}

TEST_F(TitleLoginTest, TheDayCheckComparesTheDayOfTheMonthOnly) {
    StartTitle();
    const int today = Orvane::Network::ServerDateTime::Now().Day();
    struct Case {
        const char* what;
        int lastLoginDay;
        bool reset;
    };
    // The same day of a later month reads as the same day: the record holds the day of the month alone.
    const Case cases[] = {{"the same day (or the same day of a later month)", today, false},
                          {"another day", today % 28 + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& play = RuntimeData::Instance().LocalSaveData.LocalPlayData();
        play.LastLoginDay = c.lastLoginDay;
        play.TapCountD = 7;
        play.BattleLv = 3;
        RuntimeData::Instance().LocalSaveData.SaveLocalPlayData();
        play.TapCountD = 8;  // not saved: a new day saves it (reset), the same day leaves the file as it was
        Title()->CheckNewDay();
        EXPECT_EQ(play.LastLoginDay, today);
        EXPECT_EQ(play.TapCountD, c.reset ? 0 : 8);
        EXPECT_EQ(play.BattleLv, c.reset ? 1 : 3);
        LocalSaveData reread;
        reread.Load();
        EXPECT_EQ(reread.LocalPlayData().TapCountD, c.reset ? 0 : 7) << "saved on a new day only";
    }
}

// Server state set through the test hooks decides where the hand-over goes.
TEST_F(TitleLoginTest, TheHandOverGoesWhereTheServersStateSays) {
    SignUpToTheFirstStory();
    const std::int32_t user = UserId();
    // The sample event's buff is for costume 30001: owned, it raises the rate by its value (2).
    _game->EditUserForTest(user, [](DevServer::GameUser& u) {
        Server::Models::UserLevelItem costume;
        costume.Id = 900001;
        costume.UserId = u.User.UserId;
        costume.Category = 3;
        costume.ItemId = 30001;
        costume.Level = 1;
        u.LevelItems.push_back(costume);
    });
    struct Case {
        const char* what;
        int level;
        bool bonus;
        bool event;
        const char* scene;
    };
    const Case cases[] = {{"the tutorial", 1, false, true, "StoryPlay"},
                          {"past the tutorial", 2, false, true, "Home"},
                          {"bonuses due", 2, true, true, "LoginBonus"},
                          {"no event", 2, false, false, "Home"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _game->SetHomeLevelForTest(user, c.level);
        _game->SetEventRunningForTest(c.event);
        if (c.bonus) {
            auto bonus = std::make_shared<Server::Models::LoginBonusObject>();
            bonus->LoginBonus = std::make_shared<std::vector<std::shared_ptr<Server::Models::LoginBonusObjectBase>>>();
            auto day = std::make_shared<Server::Models::LoginBonusObjectBase>();
            day->BonusId = 1;
            day->Day = 1;
            bonus->LoginBonus->push_back(day);
            _game->SetNextLoginBonusForTest(bonus);
        }
        StartTitle(true);
        Tap();
        ASSERT_TRUE(RunUntil([&] { return InScene(c.scene); }, 30));
        // The title's calls: those before the present box's first list call, early in the Home scene's start,
        // which asks for the story list itself (the badges) before its scene is ready.
        const Paths all = CallsSinceStart();
        const Paths calls(all.begin(), std::find(all.begin(), all.end(), "/item/get_delivery_items"));
        const auto has = [&](const char* path) { return std::find(calls.begin(), calls.end(), path) != calls.end(); };
        EXPECT_EQ(has("/event/get_event_data"), c.event);
        EXPECT_EQ(has("/story/get_story_list"), c.level < 2) << ::testing::PrintToString(all);
        if (c.event) {
            EXPECT_EQ(RuntimeData::Instance().UserEvent.BuffRate(), UserEventSingle::DEFAULT_RATE + 2)
                << "the buff rate recomputed from the event's buffs";
        }
        if (c.bonus) {
            // The stand-in shows its name; a tap leads Home with fade.
            auto standIn = Engine::FindObjectOfType<StandInScenePresenter>();
            ASSERT_TRUE(standIn);
            standIn->Leave();
            Step();
            EXPECT_EQ(Orvane::Events::GetReference<SceneFadePresenter>()->View()->AlphaTarget(), 1.0f);
            ASSERT_TRUE(RunUntil([] { return InScene("Home"); }, 30));
        }
    }
    _game->SetEventRunningForTest(true);
}

TEST_F(TitleLoginTest, AFailedCallLogsItsLineLiftsTheGuardAndTheNextTapTakesTheRoadAgain) {
    // The call queue's dialog for an unknown code gives the call up on its second button.
    const auto giveUp = [] { Dialogs::Press<ErrorDialogView>(DialogButtonType::Cancel); };
    const auto failNext = [this] {
        DevServer::Fault fault;
        fault.ResultCode = 1234;
        _server->InjectNext(fault);
    };
    StartTitle();
    // A failing sign-up saves nothing: the next tap asks for the terms again.
    Tap();
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<AskTermsDialogView>()); }, 10));
    failNext();
    ASSERT_TRUE(Dialogs::Press<AskTermsDialogView>(DialogButtonType::Decision));
    ASSERT_TRUE(RunUntil([&] {
        giveUp();
        return Log().Contains(Sys::LogType::Log, "★SignIn失敗:1234");
    }, 30));
    EXPECT_FALSE(Title()->_view->IsTapGuard());
    EXPECT_FALSE(RuntimeData::Instance().LocalSaveData.ExistsUser());
    StepSeconds(4.1);  // past the tap window
    Tap();
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<AskTermsDialogView>()); }, 10));

    // A sign-up whose missions call fails keeps the user: the next tap logs in.
    ASSERT_TRUE(Dialogs::Press<AskTermsDialogView>(DialogButtonType::Decision));
    ASSERT_TRUE(RunUntil([] { return RuntimeData::Instance().LocalSaveData.ExistsUser(); }, 30));
    failNext();  // the missions
    ASSERT_TRUE(RunUntil([&] {
        giveUp();
        return Log().Contains(Sys::LogType::Log, "★MisstionData取得失敗");
    }, 30));
    EXPECT_FALSE(Title()->_view->IsTapGuard());
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    StepSeconds(4.1);
    Tap();
    ASSERT_TRUE(RunUntil([] { return InScene("StoryPlay"); }, 30));
    EXPECT_EQ(Calls("/account/login"), 1);
    EXPECT_EQ(Calls("/account/sign_up"), 2);
}

TEST_F(TitleLoginTest, TheStartTapPassesOnlyOnceTheStartUpHasEndedWithoutTheGuardAndOncePerFourSeconds) {
    BootProgram();
    // During the start-up: nothing, not even the sound.
    ASSERT_TRUE(RunUntil([] {
        auto title = Title();
        if (title && !title->InitializedScene() && Orvane::SceneBase::CurrentSceneName() == "Title") Tap();
        return title && title->IsStartUpEnded();
    }, 60));
    EXPECT_EQ(TapSounds(), 0);
    EXPECT_FALSE(Dialogs::TopView<AskTermsDialogView>());
    // Under the guard: nothing.
    Title()->_view->SetActiveTapGuard(true);
    Tap();
    Step(2);
    EXPECT_EQ(TapSounds(), 0);
    Title()->_view->SetActiveTapGuard(false);

    // The first tap passes; one 1 s later is dropped; one 4 s after the first passes again.
    Tap();
    Step();
    EXPECT_EQ(TapSounds(), 1);
    StepSeconds(1.0);
    Tap();
    Step();
    EXPECT_EQ(TapSounds(), 1);
    StepSeconds(3.0);
    Tap();
    Step();
    EXPECT_EQ(TapSounds(), 2);
    EXPECT_EQ(Calls("/account/sign_up"), 0) << "only the terms were asked for";
}

TEST_F(TitleLoginTest, AfterAFailedPreLoginTheTapTheNewsAndTheTakeOverDoNothing) {
    StartServer(ServerSettings(), "anotherMasterKey000000000000000");  // an archive the client cannot open
    StartTitle();
    ASSERT_FALSE(Title()->CanLogin());
    Tap();
    Step(3);
    EXPECT_EQ(TapSounds(), 0);
    EXPECT_FALSE(Dialogs::TopView<AskTermsDialogView>());
    Title()->OpenNoticeDialog();
    Title()->OpenTakeOverExtDialog();
    Title()->OpenTakeOverDialog();
    Step(3);
    EXPECT_FALSE(Dialogs::TopView<TakeOverExtDialogView>());
    auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>();
    EXPECT_FALSE(notice && notice->_view && notice->_view->IsOpen());
    // Download(true) after a failed pre-login makes no login call.
    Await(Title()->Download(true));
    EXPECT_EQ(Calls("/account/login"), 0);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A damaged account file with its backup beside it: the next start reads the backup, puts it back and logs the
// same player in.
TEST_F(TitleLoginTest, ADamagedAccountFileIsReadFromItsBackupAndTheSamePlayerLogsIn) {
    SignUpToTheFirstStory();
    const std::int32_t signedUp = UserId();
    const std::string uuid = RuntimeData::Instance().LocalSaveData.Uuid().Value();
    const std::string userFile = Orvane::SaveUtility::GetEncryptSavePath(LocalSaveData::SaveKeyUser);
    const std::string good = FileBytes(userFile);
    struct Damage {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Damage> damages = {
        {"truncated", [&] { WriteFile(userFile, good.substr(0, good.size() / 2)); }},
        {"a flipped byte",
         [&] {
             std::string bytes = good;
             bytes.at(48) = static_cast<char>(bytes.at(48) ^ 0x01);
             WriteFile(userFile, bytes);
         }},
        {"another key",
         [&] {
             const std::string record = R"({"Uuid":"uuid-of-another-device","UserId":99,"IdentificationId":"X"})";
             Orvane::SaveUtility::SetEncryptPassphrase("another key");
             Orvane::SaveUtility::SaveBinary(LocalSaveData::SaveKeyUser,
                                             std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()));
             Orvane::SaveUtility::SetEncryptPassphrase(nullptr);
         }},
    };
    int logins = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.write();
        Log().Clear();
        StartTitle(true);
        EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "The user record was read from its backup"));
        EXPECT_EQ(FileBytes(userFile), good) << "the backup was put back";
        EXPECT_EQ(UserId(), signedUp);
        Tap();
        ASSERT_TRUE(RunUntil([] { return InScene("StoryPlay"); }, 30));
        EXPECT_EQ(Calls("/account/login"), ++logins);
        EXPECT_EQ(Calls("/account/sign_up"), 1) << "the first run's only";
        const std::string login = BodyOf("/account/login");
        EXPECT_NE(login.find("\"uuid\":\"" + uuid + "\""), std::string::npos) << login;
        EXPECT_NE(login.find("\"user_id\":" + std::to_string(signedUp)), std::string::npos) << login;
    }
}

// An account file that cannot be read, with a backup that cannot either, never leads to a sign-up; both damaged
// files are kept.
TEST_F(TitleLoginTest, AnUnreadableAccountFileOffersARetryAndTheTakeOverAndSignsNothingUp) {
    SignUpToTheFirstStory();
    const std::string userFile = Orvane::SaveUtility::GetEncryptSavePath(LocalSaveData::SaveKeyUser);
    const std::string backupFile = Orvane::SaveUtility::GetBackupPath(LocalSaveData::SaveKeyUser);
    ASSERT_TRUE(std::filesystem::exists(backupFile)) << "the sign-up's backup";
    WriteFile(userFile, "not a record");
    WriteFile(backupFile, "not a record either");
    StartTitle(true);
    ASSERT_TRUE(Title()->CanLogin());
    const auto unreadableDialog = [] {
        auto view = Dialogs::TopView<CommonDialogView>();
        return view && view->IsOpen() && view->_title->GetText() == "アカウント情報エラー" ? view : Engine::Ref<CommonDialogView>();
    };
    Tap();
    ASSERT_TRUE(RunUntil([&] { return bool(unreadableDialog()); }, 10));
    EXPECT_FALSE(Dialogs::TopView<AskTermsDialogView>()) << "no terms: nothing is signed up";
    EXPECT_EQ(unreadableDialog()->_btnA->BaseTxt()->GetText(), "リトライ");
    // The retry reads the records again: still unreadable, the dialog again.
    ASSERT_TRUE(Dialogs::Press<CommonDialogView>(DialogButtonType::Decision));
    ASSERT_TRUE(RunUntil([&] { return bool(unreadableDialog()); }, 10));
    // The second button: the take-over chooser.
    ASSERT_TRUE(Dialogs::Press<CommonDialogView>(DialogButtonType::Cancel));
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<TakeOverExtDialogView>()); }, 10));
    EXPECT_EQ(Calls("/account/sign_up"), 1) << "the first run's only";
    EXPECT_EQ(Calls("/account/login"), 0);
    // The damaged files are kept: in place, and copied outside the save folder.
    EXPECT_EQ(FileBytes(userFile), "not a record");
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(LocalSaveData::UnreadableSaveFolder()))
        kept.insert(FileBytes(entry.path().string()));
    EXPECT_EQ(kept, (std::set<std::string>{"not a record", "not a record either"}));
}

}  // namespace
