// The home debug menu on the Home scene as the program builds it, against the local game server in-process: its
// buttons and labels, the grants with their master checks, the tapping-game controls, the story jump and the
// scene jumps, and that nothing shows the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MasterData/Tables.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/VersionConst.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/screen/HomeView.h"
#include "app/master/MasterManager.h"
#include "framework/SceneBase.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/engine/Find.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "tests/app/home/debug/DebugMenuFixture.h"

namespace {

using namespace DebugMenuTest;
using GrantList = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Lines = std::vector<std::string>;

// Presses the home debug menu's buttons by index and reads the outcome from the requests the
// in-process server received, the client's runtime store, the tapping game's model and the error
// log. A test usually enters Home, notes the current request and log positions, presses, waits for
// the grants and compares the exact lists that came after those marks. The call queue is shared by
// the whole client, so its length is read straight after a press, before a frame lets it move on.
// The classes further down reuse this one and change the scene's buttons or the master tables
// before the presenter starts, because both are read while Home comes in.
class DebugButtonsTest : public DebugMenuFixture {
protected:
    // The calls waiting in the call queue (the one under way among them).
    static std::size_t Queued() { return Orvane::Network::NetworkModelBase::ApiRequests().size(); }
};

TEST_F(DebugButtonsTest, TheMenuIsBoundWithItsLabelsButNothingShowsIt) {
    EnterDebug();
    EXPECT_FALSE(Menu()._objMenu->ActiveSelf()) << "hidden when the presenter started";
    EXPECT_FALSE(Menu().IsShowMenu());
    // The first check ties the text to the version constant, the second pins the value it has now.
    // A version change therefore breaks only the second line, which has to be updated along with
    // the constant.
    EXPECT_EQ(Menu()._txtVersion->GetText(), "Ver. " + VersionConst::VersionAndBuildNumber);
    EXPECT_EQ(Menu()._txtVersion->GetText(), "Ver. 1.0.1(85)");
    ASSERT_EQ(Menu().Buttons().size(), 19u);
    // The labels of 9 and 17 depend on state: 9 shows the second-look switch, which must be off on
    // entry, and 17 shows the title of the selected story. 10 and 11 exist as buttons but carry no
    // text.
    const std::pair<std::int32_t, const char*> labels[] = {
        {0, "曲全開放"},          {1, "アイテム全開放"},        {2, "同級生取得x5"},   {3, "HurroHurro最大"},
        {4, "オリーブ(無償)入手"}, {5, "オリーブの種入手"},      {6, "スキップチケット入手"}, {7, "Hurro10億"},
        {8, "DorsenゲージMAX"},   {9, "衣装ver2:False"},        {10, ""},              {11, ""},
        {12, "オートoff/on"},      {13, "MouthTestに遷移"},      {14, "カットインEDITに遷移"}, {15, "100タップ"},
        {16, "10000タップ"},       {17, "はじまりの日"},          {18, "ストーリーに遷移"}};
    for (const auto& [id, label] : labels) EXPECT_EQ(Label(id), label) << "button " << id;
    EXPECT_EQ(Log().Count("デバッグボタンの数が足りないです"), 0);
    // The buffer is compared by length, 11 characters for "danceMsec:0", so the check does not
    // depend on where the text ends or on what follows it.
    EXPECT_EQ(std::string(Menu().DanceMsecBuffer().data(), 11), "danceMsec:0");

    // Every road that would show or switch the menu hides it.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"ShowDebugMenu(true)", [&] { _debug->ShowDebugMenu(true); }},
        {"ShowDebugMenu(false)", [&] { _debug->ShowDebugMenu(false); }},
        {"SwitchDebugMenu", [&] { _debug->SwitchDebugMenu(); }},
        {"the view's Show(true)", [&] { Menu().Show(true); }},
        {"the view's SwitchDebugMenu", [&] { Menu().SwitchDebugMenu(); }},
        {"the home screen's debug button", [&] {
             auto& home = *Orvane::Events::GetReference<HomePresenter>()->_view;
             home._btnDebug->GetGameObject().SetActive(true);
             home._btnDebug->Press();
         }},
    };
    // Six roads run from both starting states. Starting hidden catches a road that shows the menu;
    // starting shown catches one that does nothing, since the menu would then still be visible.
    for (const auto& [what, road] : roads) {
        SCOPED_TRACE(what);
        for (bool shownBefore : {false, true}) {
            Menu()._objMenu->SetActive(shownBefore);
            road();
            EXPECT_FALSE(Menu()._objMenu->ActiveSelf());
            EXPECT_FALSE(Menu().IsShowMenu());
        }
    }
    // The switches the view offers: the menu's stays off, the dance log's toggles.
    EXPECT_FALSE(Menu().IsShowDanceLog()) << "the panel starts hidden";
    Menu().SwitchDanceLog();
    EXPECT_TRUE(Menu().IsShowDanceLog());
    Menu().SwitchDanceLog();
    EXPECT_FALSE(Menu().IsShowDanceLog());
}

// A runner after each frame's update looks for a disabled track while Home loads, because by the
// time EnterDebug returns the tracks are back on and the reload could no longer be seen.
TEST_F(DebugButtonsTest, TheScenesReadinessReloadsTheSoundTracksForOneFrame) {
    // The frames in which a track of the sound service is switched off, while Home comes in.
    int offFrames = 0;
    const auto runner = Engine::PlayerLoop::AddRunner(Engine::LoopTiming::AfterUpdate, [&offFrames] {
        auto sound = SoundManager::Instance();
        // The sound service may not exist yet in the first frames, and such frames are not
        // counted.
        if (!sound) return;
        for (int i = 0; i < sound->TrackCount(); ++i) {
            if (auto track = sound->Track(i); track && !track->Enabled()) {
                // Returning at the first disabled track counts a frame once, however many tracks
                // are off in it. The total is thus a number of frames, not of tracks.
                ++offFrames;
                return;
            }
        }
    });
    EnterDebug();
    // The extra frames would raise the count if the tracks stayed off longer or were reloaded a
    // second time.
    Step(3);
    // The runner holds a reference to the local counter, so it has to be gone before this function
    // returns.
    Engine::PlayerLoop::RemoveRunner(runner);
    EXPECT_EQ(offFrames, 1);
    auto sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->TrackCount() > 0);
    for (int i = 0; i < sound->TrackCount(); ++i) EXPECT_TRUE(sound->Track(i)->Enabled()) << "track " << i;
}

TEST_F(DebugButtonsTest, AGrantSendsFreeGemsForPaidOnesAndNothingForNoCountOrAnUnknownItem) {
    EnterDebug();
    // The buttons' single grants, each stored in the runtime store.
    const std::int32_t gems = Store().GemF();
    std::size_t from = ReceivedCount();
    PressButton(4);
    // Besides counting the request, this waits until the call queue is empty, so the answer has
    // been taken before the store is read below.
    WaitGrants(from, 1);
    EXPECT_EQ(Grants(from), (GrantList{{11002, 3000}}));
    EXPECT_EQ(Store().GemF(), gems + 3000) << "the free gems raised in the runtime store";
    from = ReceivedCount();
    PressButton(5);
    WaitGrants(from, 1);
    PressButton(6);
    // The mark was set before button 5, so both presses count from it and two grants are expected,
    // in the order of the presses.
    WaitGrants(from, 2);
    EXPECT_EQ(Grants(from), (GrantList{{11003, 1000}, {13001, 100}}));
    EXPECT_EQ(Store().GetFriendNum(13001), 100);

    // The grant rule: 11001 goes as 11002; a count of 0 and an id the item table lacks send nothing.
    from = ReceivedCount();
    // Four calls lead to two requests. The exact list compared below shows both that the middle
    // two sent nothing and that the outer two kept their order.
    _debug->AddItemNum(11001, 7);
    _debug->AddItemNum(13001, 0);
    _debug->AddItemNum(99999, 1);
    _debug->AddItemNum(12001, 2);
    WaitGrants(from, 2);
    EXPECT_EQ(Grants(from), (GrantList{{11002, 7}, {12001, 2}}));
    // 3000 from button 4 and 7 from the call for 11001, both landing on the free gems.
    EXPECT_EQ(Store().GemF(), gems + 3007);
    // The log line names the id that was asked for, 11001, although the request carries 11002.
    EXPECT_TRUE(Log().Contains("デバッグアイテム追加:11001 add:7"));
    EXPECT_EQ(ServerUser()->User.Crystal, 0) << "no paid gems granted";
}

// Each song is checked in id order, and any flaw is logged before the next song is looked at. A
// missing home-talk voice is only reported; a missing description, rights text or item row also
// refuses the song.
TEST_F(DebugButtonsTest, TheSongUnlockChecksEachSongAndGrantsTheSoundOnesAtOnce) {
    EnterDebug();
    const std::size_t lines = Log().Entries().size();
    const std::size_t from = ReceivedCount();
    PressButton(0);
    // The checks run within the press; the grants are all started in it and wait in the call queue.
    EXPECT_EQ(Queued(), 2u);
    // The text ids in the lines are derived from the song id: 65003 is the description of 60003
    // (id + 5000) and 66004 the rights text of 60004 (id + 6000). 60005 has its texts, yet it gets
    // the item-name line because its item row is missing. 60002 has no flaw and leaves no line,
    // while 60001 is checked although it is owned.
    EXPECT_EQ(CheckLines(lines), (Lines{
                                     "●home_talksに 専用ボイス指定がありません60001",
                                     "●textsに アイテム説明がありません 65003",
                                     "●home_talksに 専用ボイス指定がありません60003",
                                     "●楽曲ID60003:のマスタ設定に不備があるために楽曲付与しません。",
                                     "●textsに 楽曲権利表記がありません 66004",
                                     "●home_talksに 専用ボイス指定がありません60004",
                                     "●楽曲ID60004:のマスタ設定に不備があるために楽曲付与しません。",
                                     "●itemsに アイテム名がありません 60005",
                                     "●home_talksに 専用ボイス指定がありません60005",
                                     "●楽曲ID60005:のマスタ設定に不備があるために楽曲付与しません。",
                                     "●home_talksに 専用ボイス指定がありません60006",
                                 }));
    WaitGrants(from, 2);
    EXPECT_EQ(Grants(from), (GrantList{{60002, 1}, {60006, 1}})) << "60001 is owned already";
    EXPECT_TRUE(Store().HasSong(60002));
    EXPECT_TRUE(Store().HasSong(60006));
    // Once owned, a song is not granted again.
    const std::size_t again = ReceivedCount();
    PressButton(0);
    // There is no grant to wait for, so a second is run to give an unwanted one time to reach the
    // server.
    StepSeconds(1);
    EXPECT_TRUE(Grants(again).empty());
}

// The walk starts the next grant only when the last has been answered, so a refusal must count as
// an answer too. If it did not, the walk would stop after 30001 and the wait for five grants would
// run out.
TEST_F(DebugButtonsTest, TheItemUnlockWalksCostumesAccessoriesAndSpotsOneGrantAtATimeAndGoesOnPastARefusal) {
    EnterDebug();
    const std::size_t lines = Log().Entries().size();
    const std::size_t from = ReceivedCount();
    // The server refuses the first grant: its error dialog shows and the walk goes on.
    FailNext(DevServer::GameCodes::UnknownEntry, Orvane::Network::DialogButtonType::Close);
    const std::size_t dialogs = _dialog->opened.size();
    PressButton(1);
    // The song unlock queues its grants together; here the second grant is not in the queue until
    // the first is done.
    EXPECT_EQ(Queued(), 1u) << "one grant at a time";
    WaitGrants(from, 5);
    // This list is made of requests the server received, so 30001 is in it even though the server
    // turned it down.
    EXPECT_EQ(Grants(from), (GrantList{{30001, 1}, {40001, 1}, {40004, 1}, {50002, 1}, {60000, 1}}));
    EXPECT_EQ(_dialog->opened.size(), dialogs + 1) << "the refused grant's error dialog";
    // A refused id ends with its own refusal line, after the lines for its flaws. 35002 is the
    // description of 30002 (id + 5000) and 31004 the second look's name of 30004 (id + 1000).
    // 40004 and 60000 have the voice line alone and are still granted. 29999 and the ids from
    // 60001 on do not appear, which pins both ends of the walk.
    EXPECT_EQ(CheckLines(lines), (Lines{
                                     "●home_talksに 専用ボイス指定がありません30000",
                                     "●costumesに 衣装情報がありません 30000",
                                     "●アイテムID30000:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●textsに アイテム説明がありません 35002",
                                     "●アイテムID30002:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●textsに アイテム説明がありません 35003",
                                     "●home_talksに 専用ボイス指定がありません30003",
                                     "●アイテムID30003:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●home_talksに 専用ボイス指定がありません30004",
                                     "●textsに 衣装2ndネームがありません 31004",
                                     "●アイテムID30004:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●textsに アイテム説明がありません 45002",
                                     "●home_talksに 専用ボイス指定がありません40002",
                                     "●アイテムID40002:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●textsに アイテム説明がありません 45003",
                                     "●home_talksに 専用ボイス指定がありません40003",
                                     "●アイテムID40003:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●home_talksに 専用ボイス指定がありません40004",
                                     "●textsに アイテム説明がありません 55001",
                                     "●home_talksに 専用ボイス指定がありません50001",
                                     "●アイテムID50001:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●textsに アイテム説明がありません 55003",
                                     "●home_talksに 専用ボイス指定がありません50003",
                                     "●アイテムID50003:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●home_talksに 専用ボイス指定がありません50004",
                                     "●spotsに スポット情報がありません 50004",
                                     "●アイテムID50004:のマスタ設定に不備があるためにアイテム付与しません。",
                                     "●home_talksに 専用ボイス指定がありません60000",
                                 }));
    const auto user = ServerUser();
    ASSERT_TRUE(user);
    // Looks in the server's own record of the player, so a true result means the grant was carried
    // out and not merely sent.
    const auto held = [&user](std::int32_t id) {
        for (const auto& item : user->LevelItems)
            if (item.ItemId == id) return true;
        return false;
    };
    EXPECT_TRUE(held(40001));
    EXPECT_TRUE(held(40004));
    EXPECT_TRUE(held(50002));
    EXPECT_FALSE(held(30000));
    EXPECT_FALSE(held(50004));
}

TEST_F(DebugButtonsTest, TheClassmatesAreGrantedFiveEachOneAtATime) {
    EnterDebug();
    const std::size_t from = ReceivedCount();
    PressButton(2);
    EXPECT_EQ(Queued(), 1u) << "one grant at a time";
    WaitGrants(from, 5);
    // The ids are not one unbroken run: 80007 is followed by 80011. The order is that of the
    // requests, one after the other.
    EXPECT_EQ(Grants(from), (GrantList{{80004, 5}, {80005, 5}, {80006, 5}, {80007, 5}, {80011, 5}}));
}

// The player is seeded before Home is entered, so the tapping game starts from those values. The
// later blocks build on the same running scene, and the comparisons with a starting value read it
// just before the press.
TEST_F(DebugButtonsTest, TheTappingGameControlsReachTheTappingGame) {
    SeedHome(10, 1000);
    EnterDebug();
    // Button 3: one new bonus heart a frame, 64 frames.
    const auto shown = [&] {
        int n = 0;
        for (const auto& heart : Model().Bonuses()) n += heart.IsShow;
        return n;
    };
    ASSERT_EQ(shown(), 0) << "no heart of the scene's own yet";
    PressButton(3);
    EXPECT_EQ(shown(), 1) << "the first within the press";
    // The press has already shown heart 1, so counting starts at 2 and each step must add exactly
    // one. A burst or a skipped frame fails at the frame where it happens.
    for (int frame = 2; frame <= 64; ++frame) {
        Step();
        ASSERT_EQ(shown(), frame) << "frame " << frame;
    }
    Step(3);
    EXPECT_EQ(shown(), 64) << "no more after 64 frames";

    // Button 7: a billion hearts on the stock.
    const double stock = Model().Stock().Value();
    PressButton(7);
    // No frame is run between reading the stock and this check, so automatic income cannot blur
    // the difference of 1e9.
    EXPECT_DOUBLE_EQ(Model().Stock().Value(), stock + 1e9);

    // Button 8: the fever gauge full in the local save, and the tapping game reloads it.
    PressButton(8);
    // The save and the model are checked separately: the save shows that the button wrote the
    // value, the model that the tapping game read it again.
    EXPECT_EQ(Store().LocalSaveData.FeverGage, LmrUtils::MaxFeverGage());
    EXPECT_EQ(Model().FeverGage().Value(), LmrUtils::MaxFeverGage());

    // Button 9: the costumes' second look switched, and the label with it.
    PressButton(9);
    EXPECT_TRUE(LmrUtils::IsDebugCostume2nd());
    EXPECT_EQ(Label(9), "衣装ver2:True");
    // The second press puts the process-wide switch back and shows that the label follows it in
    // both directions.
    PressButton(9);
    EXPECT_FALSE(LmrUtils::IsDebugCostume2nd());
    EXPECT_EQ(Label(9), "衣装ver2:False");

    // Button 12: the automatic income forced to 0, and back.
    ASSERT_GT(Model().AutoPow().Value(), 0);
    PressButton(12);
    Step();
    EXPECT_EQ(Model().AutoPow().Value(), 0);
    PressButton(12);
    Step();
    EXPECT_GT(Model().AutoPow().Value(), 0);

    // Buttons 15 and 16: all their taps within the press.
    const std::int32_t taps = PlayRecord().TapCountD;
    PressButton(15);
    EXPECT_EQ(PlayRecord().TapCountD, taps + 100);
    PressButton(16);
    // Both presses are measured from the same starting count: 100 from button 15 plus 10000 from
    // button 16 makes 10100.
    EXPECT_EQ(PlayRecord().TapCountD, taps + 10100);
}

// The selection starts at the first story, moves one title per press and returns to 70001 after
// the last id, 70003. The label is rewritten with each step, so it names the story that the jump
// would play.
TEST_F(DebugButtonsTest, TheStoryButtonStepsThroughTheTitlesAndWrapsAndTheJumpPlaysTheStoryReadOnly) {
    EnterDebug();
    EXPECT_EQ(_debug->StoryTitles(), (std::map<std::int32_t, std::string>{
                                         {70001, "はじまりの日"}, {70002, "放課後の約束"}, {70003, "星空ステージ"}}));
    EXPECT_EQ(_debug->LastStoryId(), 70003);
    EXPECT_EQ(_debug->SelectStoryId(), 70001);
    const std::pair<std::int32_t, const char*> steps[] = {{70002, "放課後の約束"}, {70003, "星空ステージ"}, {70001, "はじまりの日"}};
    for (const auto& [id, title] : steps) {
        PressButton(17);
        EXPECT_EQ(_debug->SelectStoryId(), id);
        EXPECT_EQ(Label(17), title);
    }
    // The loop ended on 70001, so one more press selects 70002. Jumping from there shows that the
    // current selection is used and not simply the first story.
    PressButton(17);
    PressButton(18);
    EXPECT_EQ(PlayRecord().SelectStory, -70002) << "minus the id: read-only";
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "StoryPlay"; }, 10));
}

TEST_F(DebugButtonsTest, TheDeveloperScenesAreReachedFromTheirButtons) {
    struct Case {
        std::int32_t button;
        const char* scene;
        bool throughTheTappingGame;
    };
    for (const Case& c : {Case{13, "MouthTest", true}, Case{14, "CutInEdit", false}}) {
        SCOPED_TRACE(c.scene);
        EnterDebug();
        // Marked after Home has settled, so that requests sent on the way in are not taken for the
        // leave-home routine's.
        const std::size_t from = ReceivedCount();
        PressButton(c.button);
        ASSERT_TRUE(RunUntil([&] { return Orvane::SceneBase::CurrentSceneName() == c.scene; }, 10));
        // The tapping game's leave-home routine sends the heart totals before it goes.
        if (c.throughTheTappingGame) {
            const auto paths = ReceivedPaths(from);
            EXPECT_NE(std::find(paths.begin(), paths.end(), "/home/update_heart_count"), paths.end());
        }
        // The jump has left Home, so the fixture is taken down and set up again for the next case.
        // The calls stay balanced because the framework's own TearDown then closes the last SetUp.
        TearDown();
        SetUp();
    }
}

// ---- The buttons the scene holds ------------------------------------------------------------------------------

class DebugButtonCollectionTest : public DebugButtonsTest {
protected:
    // Changes the menu's buttons as the scene is built, before the presenter starts.
    void EnterWith(std::function<void(Engine::GameObject& menu)> change) {
        // The change hangs on the scene-loaded event, because the presenter collects and binds the
        // buttons as it starts and a change made after EnterDebug would come too late.
        auto& loaded = Engine::SceneManager::SceneLoaded();
        const Sys::EventToken token = loaded.Add([change](Engine::Scene, Engine::LoadSceneMode) {
            // A loaded scene without the debug view, or whose view has no menu object, is passed
            // over.
            if (auto view = Engine::FindObjectOfType<DebugView>(); view && view->_objMenu) change(*view->_objMenu);
        });
        EnterDebug();
        // Without this the handler would change the buttons again at the next scene load.
        loaded.Remove(token);
    }
    // Buttons are looked up by object name, so a test can reach one whatever its place in the
    // hierarchy and even while it is inactive. The name must exist, as the result is dereferenced.
    static Engine::GameObject& Button(Engine::GameObject& menu, int id) {
        return *menu.FindChild("BtnDbg" + std::to_string(id));
    }
};

TEST_F(DebugButtonCollectionTest, WithTwelveButtonsTheLaterIdsAreReportedAndTheFirstTenWork) {
    EnterWith([](Engine::GameObject& menu) {
        for (int id = 12; id <= 18; ++id) Button(menu, id).SetActive(false);
    });
    ASSERT_EQ(Menu().Buttons().size(), 12u);
    for (int id = 12; id <= 18; ++id)
        EXPECT_EQ(Log().Count("デバッグボタンの数が足りないです id:" + std::to_string(id)), 1) << id;
    // Seven in total, one for each id from 12 to 18, so no message came for an id that does have a
    // button.
    EXPECT_EQ(Log().Count("デバッグボタンの数が足りないです"), 7);
    EXPECT_EQ(Label(0), "曲全開放");
    EXPECT_EQ(Label(9), "衣装ver2:False");
    const std::size_t from = ReceivedCount();
    PressButton(4);
    WaitGrants(from, 1);
    EXPECT_EQ(Grants(from), (GrantList{{11002, 3000}}));
}

// An id is a button's place among the active ones, not the number in its name. With BtnDbg0 off
// and BtnDbg18 moved to the front the order is 18, 1, 2 to 17: BtnDbg18 takes id 0, the others
// keep theirs, and id 18 is left without a button.
TEST_F(DebugButtonCollectionTest, InactiveButtonsAreSkippedAndTheHierarchysOrderGivesTheIds) {
    EnterWith([](Engine::GameObject& menu) {
        Button(menu, 0).SetActive(false);
        Button(menu, 18).SetSiblingIndex(0);
    });
    ASSERT_EQ(Menu().Buttons().size(), 18u);
    auto& menu = *Menu()._objMenu;
    EXPECT_EQ(Menu().Buttons()[0].Get(), Button(menu, 18).GetComponent<CommonButton>().Get());
    EXPECT_EQ(Label(0), "曲全開放");
    EXPECT_EQ(Button(menu, 18).GetComponent<CommonButton>()->BaseTxt()->GetText(), "曲全開放");
    EXPECT_EQ(Button(menu, 1).GetComponent<CommonButton>()->BaseTxt()->GetText(), "アイテム全開放");
    EXPECT_EQ(Button(menu, 17).GetComponent<CommonButton>()->BaseTxt()->GetText(), "はじまりの日");
    EXPECT_EQ(Button(menu, 0).GetComponent<CommonButton>()->BaseTxt()->GetText(), "") << "the inactive one stays unbound";
    EXPECT_EQ(Log().Count("デバッグボタンの数が足りないです id:18"), 1);
}

// ---- An item table out of id order --------------------------------------------------------------------------------

class DebugItemOrderTest : public DebugButtonsTest {
protected:
    // 40001, a sound accessory, moved after the table's last row: the item walk meets it after 60001.
    static constexpr std::int32_t Moved = 40001;

    // Rebuilds the packed items table row by row: 40001 goes into a second list that is appended
    // after the others, and the finished buffer replaces the table's bytes. The other tables pass
    // through unchanged.
    MasterDataTest::Tables MasterTables() override {
        auto tables = DebugButtonsTest::MasterTables();
        for (auto& table : tables) {
            if (table.FileName != "items") continue;
            // The reader gets its own copy of the bytes, so replacing the table's bytes below does
            // not touch the rows being read.
            const auto items = MasterData::Items::GetRootAsItems(std::make_shared<const MasterData::Bytes>(table.Bytes));
            flatbuffers::FlatBufferBuilder builder;
            std::vector<flatbuffers::Offset<MasterData::Fb::Item>> rows, last;
            for (const MasterData::Item& row : items.ToList()) {
                const Sys::NullableString icon = row.IconFile();
                // A null icon keeps an empty offset, which leaves the field out of the row instead
                // of writing an empty string. The string has to be created before the row is
                // begun, since FlatBuffers does not allow one to be built inside another.
                const auto iconOffset = icon.IsNull() ? flatbuffers::Offset<flatbuffers::String>() : builder.CreateString(icon.Value());
                (row.Id() == Moved ? last : rows).push_back(MasterData::Item::CreateItem(builder, row.Id(), row.Rarity(), iconOffset));
            }
            rows.insert(rows.end(), last.begin(), last.end());
            // Written in this order, not sorted.
            builder.Finish(MasterData::Items::CreateItems(builder, MasterData::Items::CreateListVector(builder, rows)));
            table.Bytes.assign(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
        }
        return tables;
    }
};

TEST_F(DebugItemOrderTest, TheItemWalkEndsAtTheFirstIdAbove60000EvenWhenLowerIdsFollow) {
    EnterDebug();
    const auto& list = MasterManager::Instance().Item().ItemList();
    ASSERT_TRUE(list && !list->empty());
    // The test rests on this: if the client sorted the rows on loading, 40001 would be back in its
    // usual place and the walk would meet it.
    ASSERT_EQ(list->back().Id(), Moved) << "the client reads the rows in the table's order";
    const std::size_t lines = Log().Entries().size();
    const std::size_t from = ReceivedCount();
    PressButton(1);
    WaitGrants(from, 4);
    // Four grants already satisfy the wait, so another second is run in which a fifth could still
    // show up.
    StepSeconds(1);
    EXPECT_EQ(Grants(from), (GrantList{{30001, 1}, {40004, 1}, {50002, 1}, {60000, 1}})) << "40001 is never reached";
    for (const std::string& line : CheckLines(lines)) EXPECT_EQ(line.find(std::to_string(Moved)), std::string::npos) << line;
}

// ---- Without story titles -----------------------------------------------------------------------------------------

class DebugWithoutStoriesTest : public DebugButtonsTest {
protected:
    // The story titles are cut out of the JSON source before it is packed, and the result replaces
    // the texts table the base class made. The added rows are put in again here because the source
    // is read afresh.
    MasterDataTest::Tables MasterTables() override {
        auto tables = DebugButtonsTest::MasterTables();
        std::string texts = WithRows(SampleSource("texts.json"), TextsRows());
        // The sample's story titles out.
        for (const char* title : {"はじまりの日", "放課後の約束", "星空ステージ"}) {
            // Finds the row by its Japanese text and widens the match to the braces around it.
            // This relies on the exact spacing of the source and on rows that hold no braces of
            // their own.
            const std::size_t at = texts.find(std::string("\"ja\": \"") + title + "\"");
            const std::size_t begin = texts.rfind('{', at);
            const std::size_t end = texts.find('}', at);
            texts.erase(begin, end - begin + 1);
            const std::size_t comma = texts.find_first_not_of(" \n\r\t", begin);
            // The comma after the row goes as well, or the list would be left with a stray one.
            // The added rows stand at the end of the list, so a title row is never the last.
            if (comma != std::string::npos && texts[comma] == ',') texts.erase(begin, comma - begin + 1);
        }
        return MasterTest::Replace(std::move(tables), MasterTest::Table("texts", texts));
    }
};

// With no titles the last story id stays equal to the first, so a press wraps from 70001 straight
// back to 70001.
TEST_F(DebugWithoutStoriesTest, TheStoryButtonStaysOnTheFirstStoryWithAnEmptyLabel) {
    EnterDebug();
    EXPECT_TRUE(_debug->StoryTitles().empty());
    EXPECT_EQ(_debug->LastStoryId(), 70001);
    EXPECT_EQ(Label(17), "");
    PressButton(17);
    EXPECT_EQ(_debug->SelectStoryId(), 70001);
    EXPECT_EQ(Label(17), "");
}

}  // namespace
