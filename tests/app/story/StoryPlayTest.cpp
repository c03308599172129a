// The story player through its scene builder, on the manual clock at 60 frames per second with the headless
// sound backend: typing, advancing, the automatic advance, the fade, the log, the pictures, the completion and
// its report, the replay and the ways out.

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "app/api/StoryAPI.h"
#include "app/common/sound/SoundConst.h"
#include "app/story/play/LogItem.h"
#include "app/story/play/LogItemView.h"
#include "app/story/play/StoryPlayModel.h"
#include "app/story/play/StoryPlayView.h"
#include "platform/audio/CueBank.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"
#include "tests/app/story/StoryFixture.h"

namespace {

using namespace StoryTest;
using PlayState = StoryPlayModel::PlayState;

class StoryPlayTest : public StoryFixture {
protected:
    // A story whose listed script is not among the resources.
    static constexpr std::int32_t MissingScriptStory = 70013;
    static constexpr const char* LongVoice = "test_voice_long";  // 3 seconds

    void SetUp() override {
        _start = Sys::Clock::SystemUtcNow();
        _extraStories = {StoryRow(MissingScriptStory, "StoryTest/missing", "Story/story_70001", Past(), Past())};
        StoryFixture::SetUp();
        // A downloaded voice sheet holding a long voice (its cues fall back to this sheet).
        const std::filesystem::path folder = SoundConst::GetLocalInstallPath();
        std::filesystem::create_directories(folder);
        Audio::WriteBankFiles(folder / "CS_Voice_Common.acb", folder / "CS_Voice_Common.awb",
                              {{LongVoice, 3000, true, std::vector<std::uint8_t>(64, 1)}}, 22050);
        Await(SoundManager::Instance()->AddCueSheet("CS_Voice_Common", true));
    }

    // Enters the player on the test's script from `from` (the story list unless told; the list loads the
    // server's records, elsewhere the test does unless told not to) and runs frames until the script is read and
    // the scene revealed. Scripts whose first line matters to a test start with a line to pass (PassLead).
    void Play(const std::string& script, Scene from = Scene::StoryList, std::int32_t select = ScriptStory,
              bool loadList = true) {
        SetScript(script);
        if (loadList && from != Scene::StoryList) {
            StoryAPI api;
            ASSERT_TRUE(Await(api.GetStoryList()));
        }
        GoTo(from);
        _endSignals = 0;
        _reportsBefore = ReceivedCount("/story/browsed_story");
        PlayRecord().SelectStory = select;
        SceneManager::Instance()->ChangeScene(Scene::StoryPlay, true);
        ASSERT_TRUE(WaitFor([this] {
            if (!Model() || !Model()->IsReadScript()) return false;
            if (!_counting) Model()->OnEndScript().Subscribe([this] { ++_endSignals; }).AddTo(Model());
            _counting = true;
            return Revealed();
        }));
        _counting = false;
    }
    // Waits for the lead line to be shown whole and advances past it: the next line starts on the second frame.
    void PassLead() {
        ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
        Model()->Next();
    }
    Engine::Ref<StoryPlayModel> Model() { return Find<StoryPlayModel>(); }
    Engine::Ref<StoryPlayView> View() { return Find<StoryPlayView>(); }
    PlayState State() { return Model()->State().Value(); }
    std::string Typed() { return Model()->TxtTyping().Value(); }
    // Frames until the state is `state`; the frames it took (-1 when it never came within `limit`).
    int FramesUntil(PlayState state, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (State() == state) return i;
            Step();
        }
        return -1;
    }
    std::size_t Reports() const { return ReceivedCount("/story/browsed_story") - _reportsBefore; }
    // Runs frames until the play has left for another scene and that scene is ready.
    void RunToTheEnd() {
        ASSERT_TRUE(WaitFor([] { return SceneManager::Instance()->CurrentScene() != Scene::StoryPlay; }));
        Settle();
    }
    static bool VoicePlaying() { return SoundManager::Instance()->IsPlayVic(); }

    // Answers to one path that wait at the server until the test lets them go, as the server answers them; each
    // call holds one of the server's threads meanwhile. The test's frames then all fall while the call is
    // pending, however slowly a loaded machine runs them.
    class HeldAnswers {
    public:
        void Hold() {
            std::unique_lock lock(_mutex);
            ++_held;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _released; });
        }
        void Release() {
            {
                std::lock_guard lock(_mutex);
                _released = true;
            }
            _changed.notify_all();
        }
        // The calls that reached the server so far.
        int Held() {
            std::lock_guard lock(_mutex);
            return _held;
        }

    private:
        std::mutex _mutex;
        std::condition_variable _changed;
        int _held = 0;
        bool _released = false;
    };
    // Holds the answers to the story report (the server's answer: the user's id); released at the latest when the
    // test ends, before the server stops.
    std::shared_ptr<HeldAnswers> HoldReports() {
        auto held = std::make_shared<HeldAnswers>();
        const std::int32_t userId = Store().UserData.User()->UserId;
        _server->AddEndpoint("/story/browsed_story", [held, userId](const DevServer::Request&) {
            held->Hold();
            return DevServer::Answer::Ok("{\"user_id\": " + std::to_string(userId) + "}");
        });
        _held.push_back(held);
        return held;
    }
    void TearDown() override {
        for (const auto& held : _held) held->Release();
        StoryFixture::TearDown();
    }

    int _endSignals = 0;
    bool _counting = false;
    std::size_t _reportsBefore = 0;
    std::vector<std::shared_ptr<HeldAnswers>> _held;
};

TEST_F(StoryPlayTest, TypesOneUnitEveryThirdFrameAndShowsACharacterOutsideTheBasicPlaneWhole) {
    Play("Ｍ:\nLumora:あい\xF0\x9D\x84\x9Eう");  // U+1D11E takes two units
    PassLead();
    ASSERT_EQ(FramesUntil(PlayState::Typing), 2);
    EXPECT_EQ(Model()->TxtName().Value(), "Lumora");
    std::vector<std::pair<int, std::string>> changes;
    int frame = 0;
    std::string last = Typed();
    EXPECT_EQ(last, "");
    while (State() == PlayState::Typing && frame < 100) {
        Step();
        ++frame;
        if (Typed() != last) changes.emplace_back(frame, last = Typed());
        EXPECT_EQ(Typed().find("\xEF\xBF\xBD"), std::string::npos) << "never half of a pair";
        EXPECT_EQ(View()->_txtTyping->GetText(), Typed());
    }
    const std::vector<std::pair<int, std::string>> expected{
        {3, "あ"}, {6, "あい"}, {12, "あい\xF0\x9D\x84\x9E"}, {15, "あい\xF0\x9D\x84\x9Eう"}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(frame, 16) << "the frame after the last unit finds the line whole";
    EXPECT_EQ(State(), PlayState::InputWait);
    EXPECT_TRUE(View()->_rctNextArrow->GetGameObject().ActiveSelf());
}

TEST_F(StoryPlayTest, NextShowsTheWholeLineWhileTypingAndGoesOnWhileWaitingStoppingTheVoiceEachTime) {
    Play("Ｍ:\nボイス:test_voice_long\nLumora:ながいながいせりふ\nＭ:つぎ");
    PassLead();
    ASSERT_GE(FramesUntil(PlayState::Typing), 0);
    Step(7);
    ASSERT_TRUE(VoicePlaying());
    ASSERT_EQ(Typed(), "なが");
    Tap(*View()->_btnNext);
    EXPECT_EQ(Typed(), "ながいながいせりふ");
    EXPECT_EQ(State(), PlayState::InputWait);
    EXPECT_FALSE(VoicePlaying()) << "the voice track stops with the advance";

    Tap(*View()->_btnNext);
    ASSERT_GE(FramesUntil(PlayState::Typing), 0);
    EXPECT_EQ(Model()->TxtName().Value(), "");
    EXPECT_FALSE(Model()->IsShowName().Value());
    EXPECT_EQ(Model()->FrameMode().Value(), 1);

    // In a state with nothing to advance the press stops the sounds and changes nothing else.
    SoundManager::Instance()->PlayVic(LongVoice, false);
    Step();
    ASSERT_TRUE(VoicePlaying());
    Model()->Next();  // still typing: whole line
    Model()->Next();  // waiting: the queue is empty, the completion follows
    Step();
    EXPECT_FALSE(VoicePlaying());
}

TEST_F(StoryPlayTest, AutoAdvancesAfterTheWaitAndWaitsForAVoiceToEnd) {
    Play("Lumora:あ\nLumora:い\nボイス:test_voice_long\nLumora:う\nLumora:え\nLumora:お");
    Tap(*View()->_btnAuto);
    ASSERT_TRUE(Model()->IsAuto().Value());
    EXPECT_TRUE(View()->_objAutoOn->ActiveSelf());
    EXPECT_FALSE(View()->_objNextArrowParent->ActiveSelf()) << "no arrow while auto is on";
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    ASSERT_EQ(Typed(), "あ");

    // Without a voice: 1.2 s of waiting (the frame of the click counted).
    const int waited = FramesUntil(PlayState::RunScript);
    EXPECT_GE(waited, 71);
    EXPECT_LE(waited, 73);

    // With the voice playing the timer runs past 1.2 s, and the advance comes on the frame the voice ends.
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    ASSERT_EQ(Typed(), "い");
    ASSERT_GE(FramesUntil(PlayState::RunScript), 0);
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    ASSERT_EQ(Typed(), "う");
    ASSERT_TRUE(VoicePlaying());
    int frames = 0;
    while (State() == PlayState::InputWait && VoicePlaying() && frames < 400) {
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 72) << "the voice outlasts the wait";
    EXPECT_FALSE(VoicePlaying());
    EXPECT_LE(FramesUntil(PlayState::RunScript, 1), 1) << "the advance follows on the first frame without the voice";

    // A manual advance does not reset the timer: after 1 s of waiting on "え", the press moves on and "お" waits
    // only the rest of the 1.2 s.
    Model()->SwitchAuto();
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    ASSERT_EQ(Typed(), "え");
    Model()->SwitchAuto();
    Step(60);
    Model()->Next();
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    ASSERT_EQ(Typed(), "お");
    const int rest = FramesUntil(PlayState::RunScript);
    EXPECT_GE(rest, 12);
    EXPECT_LE(rest, 14);
}

TEST_F(StoryPlayTest, AFadeTakesHalfASecondAndAFadeToTheShownAlphaEndsOnItsFirstFrame) {
    Play("Ｍ:\nフェード:アウト\nフェード:イン\nフェード:イン\nLumora:あ");
    PassLead();
    ASSERT_EQ(FramesUntil(PlayState::Fade), 1);
    const int out = FramesUntil(PlayState::RunScript);
    EXPECT_GE(out, 30);
    EXPECT_LE(out, 31);
    EXPECT_EQ(Model()->FadeAlpha().Value(), 1.0f);
    EXPECT_EQ(View()->_imgFade->GetColor(), Engine::Color(1, 1, 1, 1));
    ASSERT_EQ(FramesUntil(PlayState::Fade), 1);
    const int in = FramesUntil(PlayState::RunScript);
    EXPECT_GE(in, 30);
    EXPECT_LE(in, 31);
    EXPECT_EQ(Model()->FadeAlpha().Value(), 0.0f);
    ASSERT_EQ(FramesUntil(PlayState::Fade), 1);
    EXPECT_EQ(FramesUntil(PlayState::RunScript), 1) << "nothing to uncover";
}

TEST_F(StoryPlayTest, TheOpenLogPausesEveryState) {
    Play("Ｍ:\nフェード:アウト\nフェード:イン\nLumora:ながいせりふ\nLumora:つぎ\nLumora:さいご");
    PassLead();
    auto& log = *View()->_btnLog;
    auto& close = *View()->_btnLogClose;
    // Fade: the alpha holds.
    ASSERT_GE(FramesUntil(PlayState::Fade), 0);
    Step(5);
    Tap(log);
    EXPECT_TRUE(View()->_objLog->ActiveSelf());
    EXPECT_TRUE(Model()->IsShowLog());
    const float alpha = Model()->FadeAlpha().Value();
    Step(60);
    EXPECT_EQ(Model()->FadeAlpha().Value(), alpha);
    EXPECT_EQ(State(), PlayState::Fade);
    Tap(close);
    EXPECT_FALSE(View()->_objLog->ActiveSelf());
    // Typing: the line holds.
    ASSERT_GE(FramesUntil(PlayState::Typing), 0);
    Step(4);
    Tap(log);
    const std::string typed = Typed();
    Step(60);
    EXPECT_EQ(Typed(), typed);
    Tap(close);
    // Waiting with auto on: no advance.
    Model()->SwitchAuto();
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    Tap(log);
    Step(200);
    EXPECT_EQ(State(), PlayState::InputWait);
    Tap(close);
    Model()->SwitchAuto();
    // Running the script: no command runs.
    Model()->Next();
    ASSERT_EQ(State(), PlayState::RunScript);
    Model()->SetIsShowLog(true);
    const std::size_t queued = Model()->Commands().size();
    Step(30);
    EXPECT_EQ(Model()->Commands().size(), queued);
    EXPECT_EQ(State(), PlayState::RunScript);
    Model()->SetIsShowLog(false);
    Step();
    EXPECT_EQ(Model()->Commands().size(), queued - 1);
}

TEST_F(StoryPlayTest, TheLogRowsNameTheSpeakersInTheirFrameModeAndScrollToTheBottom) {
    std::string script = "Lumora:いち\nＭLumora:（に）\nＭ:さん\n";
    for (int i = 0; i < 8; ++i) script += "Lumora:ぎょう" + std::to_string(i) + "\n";
    Play(script);
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    auto view = View();
    EXPECT_TRUE(view->_imgNamePlate->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->_objBody[0]->ActiveSelf());
    Model()->Next();
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    EXPECT_EQ(view->_txtName->GetText(), "Lumora");
    EXPECT_TRUE(view->_imgNamePlate->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->_objBody[0]->ActiveSelf());
    EXPECT_TRUE(view->_objBody[1]->ActiveSelf());
    EXPECT_EQ(view->_imgNamePlate->GetSprite(), view->_sprNamePlate[1]);
    EXPECT_EQ(view->_imgTail->GetSprite(), view->_sprTail[1]);
    Model()->Next();
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    EXPECT_FALSE(view->_imgNamePlate->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->_imgTail->GetGameObject().ActiveSelf());
    for (int i = 0; i < 8; ++i) {
        Model()->Next();
        ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    }
    ASSERT_EQ(view->LogCount(), 11);
    auto rows = view->_scrollLog->Content()->GetGameObject().GetComponentsInChildren<LogItem>(true);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0]->_txtName->GetText(), "Lumora");
    EXPECT_EQ(rows[0]->_txtBody->GetText(), "いち");
    EXPECT_TRUE(rows[0]->_imgNameFrame->GetGameObject().ActiveSelf());
    EXPECT_EQ(rows[0]->_imgNameFrame->GetSprite(), view->_sprNamePlate[0]);
    EXPECT_EQ(rows[1]->_txtBody->GetText(), "（に）");
    EXPECT_EQ(rows[1]->_imgNameFrame->GetSprite(), view->_sprNamePlate[1]);
    EXPECT_FALSE(rows[2]->_imgNameFrame->GetGameObject().ActiveSelf()) << "no name, no plate";
    Tap(*view->_btnLog);
    Step(2);
    EXPECT_GT(view->_scrollLog->Content()->GetRect().height, view->_scrollLog->Viewport()->GetRect().height);
    EXPECT_NEAR(view->_scrollLog->VerticalNormalizedPosition(), 0.0f, 1e-4f) << "at the bottom";

    // The end removes every row.
    Model()->Skip();
    ASSERT_TRUE(WaitFor([&] { return view->LogCount() == 0; }));
}

TEST_F(StoryPlayTest, TheArrowSwingsAboveItsBaseWhileWaiting) {
    Play("Lumora:あ");
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    auto view = View();
    ASSERT_TRUE(view->_rctNextArrow->GetGameObject().ActiveInHierarchy());
    for (int i = 0; i < 20; ++i) {
        Step();
        const float lift = view->_rctNextArrow->AnchoredPosition().y - view->ArrowBase().y;
        EXPECT_NEAR(lift, std::fabs(std::sin(4 * Engine::Time::TimeAsDouble()) * 15), 1e-3);
        EXPECT_EQ(view->_rctNextArrow->AnchoredPosition().x, view->ArrowBase().x);
    }
}

TEST_F(StoryPlayTest, TheTitleAndTheFirstPictureAreInPlaceWhenTheSceneIsRevealedAndPicturesLoadOncePerPlay) {
    SetScript("Lumora:まだ\n画像:Story/bg_sky\n画像:Story/bg_stage\n画像:Story/bg_sky\nタイトル:仮\nタイトル:本当の題");
    GoTo(Scene::StoryList);
    PlayRecord().SelectStory = ScriptStory;
    SceneManager::Instance()->ChangeScene(Scene::StoryPlay, true);
    ASSERT_TRUE(WaitFor([this] { return Model() && Model()->IsReadScript(); }));
    ASSERT_TRUE(WaitFor([] { return FadeTarget() == 0.0f; }));
    auto view = View();
    EXPECT_EQ(view->_txtTitle->GetText(), "本当の題");
    ASSERT_TRUE(view->_imgBg->GetSprite());
    EXPECT_EQ(view->_imgBg->GetSprite()->TextureKey(), "Resources/Story/bg_sky.png");
    EXPECT_EQ(Model()->CachedSpriteCount(), 1u);
    // Advance through the picture commands.
    ASSERT_GE(FramesUntil(PlayState::InputWait), 0);
    Model()->Next();
    ASSERT_TRUE(WaitFor([this] { return Model()->Commands().empty(); }));
    Step(5);
    EXPECT_EQ(Model()->CachedSpriteCount(), 2u);
    EXPECT_EQ(view->_imgBg->GetSprite()->TextureKey(), "Resources/Story/bg_sky.png");
}

TEST_F(StoryPlayTest, AnEmptyScriptCompletesOnItsFirstFrameWithOneReportAndLeavesForTheList) {
    SetScript("");
    GoTo(Scene::StoryList);
    _reportsBefore = ReceivedCount("/story/browsed_story");
    PlayRecord().SelectStory = ScriptStory;
    SceneManager::Instance()->ChangeScene(Scene::StoryPlay, true);
    ASSERT_TRUE(WaitFor([this] { return Model() && Model()->IsReadScript(); }));
    if (Orvane::Network::NetworkModelBase::ApiRequests().empty()) Step();
    EXPECT_FALSE(Orvane::Network::NetworkModelBase::ApiRequests().empty()) << "the report is under way";
    RunToTheEnd();
    EXPECT_EQ(Reports(), 1u);
    const auto bodies = Bodies<M::BrowsedStoryRequest>("/story/browsed_story");
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back().StoryId, std::optional<std::int32_t>(ScriptStory));
    EXPECT_EQ(CurrentSceneName(), "StoryList");
    auto user = ServerUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->BrowsedStories, std::vector<std::int32_t>{ScriptStory});
}

TEST_F(StoryPlayTest, TheSkipPressedAgainAndAgainGivesOneReportAndOneEndSignalWhileTheLineTypesOn) {
    Play("Lumora:とてもながいせりふがつづきます\nLumora:つぎ");
    ASSERT_GE(FramesUntil(PlayState::Typing), 0);
    const auto held = HoldReports();
    auto& skip = *View()->_btnSkip;
    EXPECT_EQ(skip.ClickSe, std::string(SoundConst::SeCancel01));
    Tap(skip);
    const std::string atSkip = Typed();
    Tap(skip);
    Tap(skip);
    Model()->Skip();
    EXPECT_EQ(State(), PlayState::Typing);
    Step(3);
    EXPECT_GT(Typed().size(), atSkip.size()) << "the driver runs on while the report is pending";
    // With the one report at the server, a further skip sends nothing and ends nothing.
    ASSERT_TRUE(WaitFor([&] { return held->Held() >= 1; })) << "the report reached the server";
    Tap(skip);
    Step(3);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(_endSignals, 0) << "the play ends once the report is answered";
    EXPECT_NE(State(), PlayState::Sleep);
    held->Release();
    RunToTheEnd();
    EXPECT_EQ(_endSignals, 1);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(held->Held(), 1);
    EXPECT_EQ(CurrentSceneName(), "StoryList");
}

TEST_F(StoryPlayTest, AFailedReportStillEndsThePlay) {
    Play("Lumora:あ");
    FailNext(3000, Orvane::Network::DialogButtonType::Close);
    Model()->Skip();
    RunToTheEnd();
    EXPECT_EQ(_endSignals, 1);
    EXPECT_EQ(_dialog->opened.size(), 1u);
    EXPECT_EQ(CurrentSceneName(), "StoryList");
    EXPECT_TRUE(ServerUser()->BrowsedStories.empty());
}

TEST_F(StoryPlayTest, AReplayOfANegativeIdPlaysTheOppositeStoryStoresItAndReportsNothing) {
    // The server's record names the script.
    Play("タイトル:再生\nLumora:もういちど", Scene::StoryList, -ScriptStory);
    EXPECT_EQ(Model()->StoryId(), ScriptStory);
    EXPECT_TRUE(Model()->IsReadOnly());
    EXPECT_EQ(PlayRecord().SelectStory, ScriptStory);
    EXPECT_EQ(Model()->Title().Value(), "再生");
    Model()->Skip();
    RunToTheEnd();
    EXPECT_EQ(Reports(), 0u);
    EXPECT_EQ(_endSignals, 1);

    // Without a record of the id, the built-in table names it: 70003 plays the sample "story002a".
    GoTo(Scene::Home);
    Store().Storys.SetData(ModelList<M::Story>());
    Play("", Scene::Home, -70003, false);
    EXPECT_EQ(Model()->StoryId(), 70003);
    EXPECT_EQ(PlayRecord().SelectStory, 70003);
    EXPECT_EQ(Model()->Title().Value(), "星空ステージ");
    Model()->Skip();
    RunToTheEnd();
    EXPECT_EQ(Reports(), 0u);
    EXPECT_EQ(CurrentSceneName(), "StoryList");
}

TEST_F(StoryPlayTest, EnteredFromTheTitleTheTutorialPlayHidesTheTopButtonsAndEndsAtHome) {
    ASSERT_TRUE(Store().IsTutorial());
    Play("Lumora:ようこそ", Scene::Title);
    EXPECT_TRUE(Model()->IsTutorial());
    EXPECT_FALSE(View()->_objTopButtons->ActiveSelf());
    Model()->Skip();
    RunToTheEnd();
    EXPECT_EQ(CurrentSceneName(), "Home");
    EXPECT_EQ(Reports(), 1u);

    // From anywhere else the buttons show and the end leads to the list.
    Play("Lumora:ふたたび", Scene::Home);
    EXPECT_FALSE(Model()->IsTutorial());
    EXPECT_TRUE(View()->_objTopButtons->ActiveSelf());
    Model()->Skip();
    RunToTheEnd();
    EXPECT_EQ(CurrentSceneName(), "StoryList");
}

TEST_F(StoryPlayTest, AStoryWithoutAScriptIsRevealedAndEndedWithoutAReport) {
    struct Case {
        const char* what;
        std::int32_t id;
        const char* error;
    };
    for (const Case& c : {Case{"an id in neither the list nor the table", 79999, "No script for story 79999"},
                          Case{"a listed script that is not among the resources", MissingScriptStory,
                               "The story script cannot be loaded: StoryTest/missing"}}) {
        SCOPED_TRACE(c.what);
        GoTo(Scene::StoryList);
        const std::size_t before = ReceivedCount("/story/browsed_story");
        PlayRecord().SelectStory = c.id;
        SceneManager::Instance()->ChangeScene(Scene::StoryPlay, true);
        ASSERT_TRUE(WaitFor([] { return CurrentSceneName() == "StoryPlay"; }));
        RunToTheEnd();
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, c.error));
        EXPECT_EQ(ReceivedCount("/story/browsed_story"), before);
        EXPECT_EQ(CurrentSceneName(), "StoryList");
        EXPECT_TRUE(WaitFor([] { return FadeTarget() == 0.0f; })) << "the list revealed itself";
    }
}

// The log row and the text-only view.
class LogItemTest : public TestSupport::EngineTest {};

TEST_F(LogItemTest, TheNamePlateShowsOnlyForANameAndTheViewWritesItsText) {
    auto plate = std::make_shared<Engine::Sprite>("plate", 2, 2);
    struct Case {
        Sys::NullableString name;
        bool plateShown;
    };
    for (const Case& c : {Case{Sys::NullableString(), false}, Case{"", false}, Case{"Lumora", true}}) {
        auto root = Engine::GameObject::Create("Row");
        LogItem::Build(*root);
        auto item = root->GetComponent<LogItem>();
        item->Set(c.name, "せりふ", plate);
        EXPECT_EQ(item->_imgNameFrame->GetGameObject().ActiveSelf(), c.plateShown) << c.name;
        EXPECT_EQ(item->_imgNameFrame->GetSprite(), plate);
        EXPECT_EQ(item->_txtName->GetText(), c.name.Value());
        EXPECT_EQ(item->_txtBody->GetText(), "せりふ");
    }

    auto object = Engine::GameObject::Create("LogItemView");
    auto view = object->AddComponent<LogItemView>();
    view->Refresh(std::make_shared<std::string>("nothing to write into"));  // no label: nothing happens
    view->_text = Engine::UI::MakeText(*object, "Text", Engine::UI::Place::Fill(), "old");
    view->Refresh(std::make_shared<std::string>("新しい"));
    EXPECT_EQ(view->_text->GetText(), "新しい");
    view->Refresh(std::any());
    EXPECT_EQ(view->_text->GetText(), "");
    EXPECT_TRUE(view->IsRefreshed());
}

}  // namespace
