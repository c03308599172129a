// The app-wide call queue: order, the error dialogs and their actions, dropped calls, the day-change refusal.

#include <gtest/gtest.h>

#include "Server/Models/AppModels.h"
#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"
#include "platform/engine/Time.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/framework/network/QueueTestSupport.h"

using namespace Orvane::Network;
using ApiTest::ScopedSub;
using ApiTest::TestWrapper;
using Server::Models::GetServerInfoRequest;
using Server::Models::GetServerInfoResponse;
using Server::Models::MakeSessionResponse;

namespace {

class CallQueueTest : public ApiTest::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        _dialog = std::make_shared<ApiTest::TestDialog>();
        _codes = std::make_shared<ApiTest::TestResultCodes>();
        // Texts held by the client itself, used while the master rows are not loaded. "{0}" takes
        // the result code, so code 4000 gives "エラー 4000".
        _codes->localTexts = {{"NETWORK_ERROR_MSG", "通信エラー"}, {"APP_ERROR_MSG", "エラー {0}"},
                              {"BTN_RETRY", "リトライ"}, {"BTN_TITLE", "タイトルへ"}, {"BTN_OK", "OK"},
                              {"MAINTENANCE_TITLE", "メンテナンス"}, {"MAINTENANCE_BODY", "メンテナンス中"},
                              {"MAINTENANCE_NOTICE", "お知らせ"}, {"DIALOG_CLOSE", "閉じる"}};
        auto& s = NetworkModelBase::Services();
        s.Dialog = _dialog;
        s.ResultCodes = _codes;
        // These lambdas capture the fixture, so they must not stay in the static services after
        // the test ends.
        s.ChangeScene = [this](SceneId scene, bool fade) {
            EXPECT_TRUE(fade);
            _scenes.changes.push_back(scene);
        };
        s.CurrentScene = [this] { return _scenes.current; };
        s.OpenNotice = [this] { ++_scenes.notices; };
    }
    // Clears the services first, since they point into this fixture. The queue numbers, the scene
    // change flag and the armed day guard would otherwise leak into the next test, where a flag
    // left true drops its calls.
    void TearDown() override {
        NetworkModelBase::Services() = {};
        NetworkModelBase::ResetApiRequests();
        NetworkModelBase::IsChangingScene = false;
        DateManager::Instance().Reset();
        ServerDateTime::Reset();
        ApiFixture::TearDown();
    }

    // Switches the tests from the client's own texts to table rows. A row's message is stored
    // under 1000000 plus its code: 3000 finds its text at 1003000, and the fallback row 99999 at
    // 1099999. Tests that don't call this run as if the master data had not arrived yet.
    void LoadMasterRows() {
        _codes->loaded = true;
        _codes->rows[3000] = {3000, 0, 2, "BTN_OK", nullptr, "Home"};
        _codes->rows[10001] = {10001, 1, 1, "BTN_RETRY", "BTN_TITLE", "Title"};
        _codes->rows[9001] = {9001, 0, 0, "BTN_OK", nullptr, "Title"};
        _codes->rows[99999] = {99999, 0, 0, "BTN_TITLE", nullptr, "Logo"};
        _codes->texts[1003000] = "イベントは終了しました";
        _codes->texts[1099999] = "不明なエラー ({0})";
        _codes->texts[1009001] = "緊急メンテナンス";
    }

    // The platform number doubles as a marker: it appears in the request's JSON, so a test can
    // tell from what the server received which call arrived in which place.
    Tasks::Task<ApiResponse<GetServerInfoResponse>> CallInfo(TestWrapper& wrapper, std::int32_t platform = 2) {
        NetworkModelBase::Stub<GetServerInfoRequest, GetServerInfoResponse> stub = [](const GetServerInfoRequest& r) {
            return Api::Post<GetServerInfoRequest, GetServerInfoResponse>("/app/get_server_info", r);
        };
        GetServerInfoRequest request;
        request.PlatformId = platform;
        request.Version = "1.0.0";
        return wrapper.Post(stub, request, "AppGetServerInfoPost");
    }
    // A call with neither request body nor typed answer. Its different path makes it easy to tell
    // from CallInfo when both are in the queue.
    Tasks::Task<ApiResponse<>> CallMaintenance(TestWrapper& wrapper) {
        std::function<Tasks::Task<ApiResponse<>>()> stub = [] { return Api::Post("/app/check_maintenance_state"); };
        return wrapper.Post<ApiModel>(stub, "AppCheckMaintenanceStatePost");
    }
    // The fault is used up by the next request the server gets, so it must be injected before that
    // request goes out, and a retry is answered normally.
    void Fail(int resultCode) {
        DevServer::Fault f;
        f.ResultCode = resultCode;
        _server->InjectNext(f);
    }
    // Makes the next request end without an answer, which the client reports as a network error,
    // code 10001.
    void Drop() {
        DevServer::Fault f;
        f.Drop = true;
        _server->InjectNext(f);
    }
    // Counts what reached the server, failed requests included, so a call refused on the client
    // leaves this unchanged.
    std::size_t Sent() { return _server->Received().size(); }

    std::shared_ptr<ApiTest::TestDialog> _dialog;
    std::shared_ptr<ApiTest::TestResultCodes> _codes;
    ApiTest::SceneLog _scenes;
};

}  // namespace

TEST_F(CallQueueTest, CallsGoOutOneAtATimeInCallOrder) {
    TestWrapper wrapper;
    // Delays the first answer by 300 ms. If the calls ran side by side, the two behind it would
    // overtake it.
    DevServer::Fault slow;
    slow.DelayMs = 300;
    _server->InjectNext(slow);
    std::vector<bool> connecting;
    // Declared after the vector, so it is destroyed before the vector its lambda writes to.
    ScopedSub sub(NetworkModelBase::OnConnecting().Subscribe([&](const bool& v) { connecting.push_back(v); }));

    auto first = CallInfo(wrapper, 1);
    auto second = CallInfo(wrapper, 2);
    auto third = CallMaintenance(wrapper);
    // Numbers are handed out as soon as Post is called, before anything is sent, so the order of
    // the calls fixes the order of sending.
    EXPECT_EQ(NetworkModelBase::ApiRequests(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(Await(first).Error);
    EXPECT_FALSE(Await(second).Error);
    EXPECT_FALSE(Await(third).Error);

    const auto received = _server->Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_NE(received[0].Json.find("\"platform_id\":1"), std::string::npos);  // despite its delay
    EXPECT_NE(received[1].Json.find("\"platform_id\":2"), std::string::npos);
    EXPECT_EQ(received[2].Path, "/app/check_maintenance_state");
    // One true and false pair for each call, with no overlap: a call ends its connecting state
    // before the next one begins it.
    EXPECT_EQ(connecting, (std::vector<bool>{true, false, true, false, true, false}));
    // Empty again: numbering starts over.
    EXPECT_TRUE(NetworkModelBase::ApiRequests().empty());
    EXPECT_EQ(NetworkModelBase::RequestApiCall(), 1);
    // Gives the number back, so the entry made just for this check doesn't stay at the head of the
    // queue.
    NetworkModelBase::FinishedCallApi(1);
}

// The stub runs at the moment of sending, so noting the frame number inside it gives the exact
// frame of both the first sending and the retry.
TEST_F(CallQueueTest, ACallGoesOutOneFrameAfterItsTurnAndARetryOneFrameAfterTheButton) {
    TestWrapper wrapper;
    std::vector<int> sentAt;
    NetworkModelBase::Stub<GetServerInfoRequest, GetServerInfoResponse> stub = [&sentAt](const GetServerInfoRequest& r) {
        sentAt.push_back(Engine::Time::FrameCount());
        return Api::Post<GetServerInfoRequest, GetServerInfoResponse>("/app/get_server_info", r);
    };
    Drop();  // the first sending fails: a network error, answered with "リトライ" as the dialog opens
    _dialog->answers.push_back(DialogButtonType::Decision);
    const int start = Engine::Time::FrameCount();
    auto task = wrapper.Post(stub, GetServerInfoRequest{}, "AppGetServerInfoPost");
    // Its turn came at once; it reads that, waits one frame, then sends.
    EXPECT_TRUE(sentAt.empty());
    // One step is enough: a call made in frame 100 is sent in frame 101.
    Step();
    EXPECT_EQ(sentAt, std::vector<int>{start + 1});
    EXPECT_FALSE(Await(task).Error);
    ASSERT_EQ(_dialog->openedAtFrame.size(), 1u);
    ASSERT_EQ(sentAt.size(), 2u);
    // The answer was queued beforehand, so the button counts as pressed in the frame the dialog
    // opened. A dialog opened in frame 105 means a retry in frame 106.
    EXPECT_EQ(sentAt[1], _dialog->openedAtFrame[0] + 1);  // the retry: one frame after the button
}

// A stall gives neither an answer nor a closed connection, so the low speed limit has to end it.
// Fewer than 1000 bytes per second for one second turns it into a network error, after which the
// road is the same as for a dropped request. ResetApi restores both limits at teardown.
TEST_F(CallQueueTest, AStalledCallTakesTheErrorRoadAndTheCallBehindItRunsAfterTheRetry) {
    Api::LowSpeedBytesPerSecond = 1000;  // a stall is told within a second
    Api::LowSpeedTimeSeconds = 1;
    TestWrapper wrapper;
    DevServer::Fault stall;
    stall.Stall = true;
    _server->InjectNext(stall);
    _dialog->answers.push_back(DialogButtonType::Decision);  // "リトライ"
    auto stalled = CallInfo(wrapper, 1);
    auto behind = CallMaintenance(wrapper);
    EXPECT_FALSE(Await(stalled).Error);
    EXPECT_FALSE(Await(behind).Error);
    ASSERT_EQ(_dialog->opened.size(), 1u);
    EXPECT_EQ(_dialog->opened[0].Title, "エラー:10001");
    const auto received = _server->Received();
    // The stalled sending, its retry, then the call behind. The retry keeps its place at the head
    // instead of joining the end of the queue.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].Path, "/app/get_server_info");
    EXPECT_EQ(received[1].Path, "/app/get_server_info");
    EXPECT_EQ(received[2].Path, "/app/check_maintenance_state");
}

// No answer is queued here, so the dialog stays open until Press. That gives the test time to look
// at the queue while the failing call is stuck.
TEST_F(CallQueueTest, AFailingCallHoldsItsPlaceUntilItsDialogIsAnsweredThenRetries) {
    TestWrapper wrapper;
    Drop();  // a network error before the master data are loaded: retry or go to the title
    std::vector<int> codes;
    ScopedSub sub(NetworkModelBase::OnResultCode().Subscribe([&](const int& v) { codes.push_back(v); }));

    auto failing = CallInfo(wrapper, 1);
    auto waiting = CallMaintenance(wrapper);
    // Await would not do, as the failing call can't complete before its dialog is answered. The
    // short sleep gives the network real time to work, since frames alone may pass too quickly;
    // the loop gives up after 400 frames.
    for (int i = 0; i < 400 && _dialog->opened.empty(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(_dialog->opened.size(), 1u);
    const ErrorDialogParameter& p = _dialog->opened[0];
    EXPECT_EQ(p.Title, "エラー:10001");
    EXPECT_EQ(p.Body, "通信エラー");
    EXPECT_TRUE(p.IsUseBtnB);
    EXPECT_EQ(p.BtnLabelA, "リトライ");
    EXPECT_EQ(p.BtnLabelB, "タイトルへ");
    EXPECT_FALSE(p.UseBackAreaClose);
    // The code is announced while the dialog is still open, not after the answer.
    EXPECT_EQ(codes, std::vector<int>{10001});

    // While the dialog is open nothing else goes out.
    Step(50);
    EXPECT_FALSE(failing.IsCompleted());
    EXPECT_EQ(Sent(), 1u);  // only the failing call
    _dialog->Press(DialogButtonType::Decision);  // "リトライ": the same request again
    auto retried = Await(failing);
    EXPECT_FALSE(retried.Error);
    EXPECT_FALSE(Await(waiting).Error);
    const auto received = _server->Received();
    ASSERT_EQ(received.size(), 3u);
    // The JSON is the same in both sendings, which shows that the retry repeats the original
    // request instead of building a new one.
    EXPECT_EQ(received[0].Json, received[1].Json);
    // Sent again with a new IV, so the hash differs too.
    EXPECT_NE(received[0].Headers.at("X-APPS-REQUESTHASH"), received[1].Headers.at("X-APPS-REQUESTHASH"));
    EXPECT_EQ(received[2].Path, "/app/check_maintenance_state");
    EXPECT_EQ(_dialog->closed, 1);
    EXPECT_TRUE(Log().Contains("API AppGetServerInfoPostエラー:Code=10001"));
}

// Follows one failure through to the reset. The button leads to the Logo scene, the scene change
// empties the queue, and the call still waiting finds its place gone and completes as dropped,
// without being sent and without a dialog.
TEST_F(CallQueueTest, ChangingTheSceneResetsTheQueueAndDropsWaitingCalls) {
    TestWrapper wrapper;
    Fail(4000);  // before the master data: one button, to the Logo scene
    // Queued before the calls are made, because Await can't return while a dialog waits for its
    // button.
    _dialog->answers.push_back(DialogButtonType::Decision);
    auto failing = CallInfo(wrapper);
    auto waiting = CallMaintenance(wrapper);
    auto failed = Await(failing);
    ASSERT_TRUE(failed.Error);
    EXPECT_EQ(failed.ResultCode, 4000);
    EXPECT_EQ(_dialog->opened.at(0).BtnLabelA, "タイトルへ");
    EXPECT_FALSE(_dialog->opened.at(0).IsUseBtnB);
    EXPECT_EQ(_dialog->opened.at(0).Body, "エラー 4000");
    EXPECT_EQ(_scenes.changes, std::vector<SceneId>{SceneId::Logo});

    auto dropped = Await(waiting);
    ASSERT_TRUE(dropped.Error);  // a plain failure
    // A dropped call can be told from a real failure by its code 0 and null message.
    EXPECT_EQ(dropped.ResultCode, 0);
    EXPECT_EQ(dropped.Error->ErrorType, ApiErrorType::ClientError);
    EXPECT_TRUE(dropped.Error->Message.IsNull());
    EXPECT_EQ(Sent(), 1u);  // only the failing call
    EXPECT_TRUE(NetworkModelBase::ApiRequests().empty());
    EXPECT_TRUE(Log().Contains("API呼び出しを全リセット"));
    // The reset had already removed number 1 when the failing call came to give it back. That late
    // finish is logged and otherwise harmless.
    EXPECT_TRUE(Log().Contains("APIリクエストが一つも無いため削除できません。=> 削除番号：1"));
}

// Runs result codes through the loaded table and checks the dialog they build as well as what the
// pressed button does. The same code can differ by scene: 9001 gets the client's own maintenance
// texts and two buttons on the title, but its table row's text and single button elsewhere.
TEST_F(CallQueueTest, DialogsFromTheResultCodeTable) {
    LoadMasterRows();
    struct Case {
        const char* name;
        int code;
        SceneId currentScene;
        DialogButtonType press;
        std::string title, body, labelA, labelB;
        bool twoButtons;
        std::vector<SceneId> scenes;
        int notices;
    };
    // Code 12345 has no row, so row 99999 supplies the button, the scene and the text, while title
    // and body still show 12345. Row 3000 names "Home", yet its button just closes the dialog and
    // no scene change is expected.
    const Case cases[] = {
        {"own row, close", 3000, SceneId::Home, DialogButtonType::Decision, "エラー:3000", "イベントは終了しました",
         "OK", "", false, {}, 0},
        {"no row: row 99999 formatted with the code", 12345, SceneId::Home, DialogButtonType::Decision,
         "エラー:12345", "不明なエラー (12345)", "タイトルへ", "", false, {SceneId::Logo}, 0},
        {"maintenance on the title: notices", 9001, SceneId::Title, DialogButtonType::Decision, "メンテナンス",
         "メンテナンス中", "お知らせ", "閉じる", true, {}, 1},
        {"maintenance on the title, second button: the row's scene", 9001, SceneId::Title, DialogButtonType::Close,
         "メンテナンス", "メンテナンス中", "お知らせ", "閉じる", true, {SceneId::Title}, 0},
        {"maintenance elsewhere: row action", 9001, SceneId::Home, DialogButtonType::Decision, "メンテナンス",
         "緊急メンテナンス", "OK", "", false, {SceneId::Title}, 0},
    };
    // The cases share one fixture, so the records of the previous case are wiped first. The
    // current scene has to be set after _scenes is replaced, or the replacement would undo it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _dialog->opened.clear();
        _scenes = {};
        _scenes.current = c.currentScene;
        _dialog->answers = {c.press};
        TestWrapper wrapper;
        Fail(c.code);
        auto r = Await(CallInfo(wrapper));
        ASSERT_TRUE(r.Error);
        EXPECT_EQ(r.ResultCode, c.code);
        ASSERT_EQ(_dialog->opened.size(), 1u);
        const auto& p = _dialog->opened[0];
        EXPECT_EQ(p.Title, c.title);
        EXPECT_EQ(p.Body, c.body);
        EXPECT_EQ(p.BtnLabelA, c.labelA);
        EXPECT_EQ(p.BtnLabelB, c.labelB);
        EXPECT_EQ(p.IsUseBtnB, c.twoButtons);
        EXPECT_EQ(p.SortOrder, 30000);
        EXPECT_EQ(_scenes.changes, c.scenes);
        EXPECT_EQ(_scenes.notices, c.notices);
    }
}

// Ignoring a code silences the dialog, the notification and the log line, but the caller still
// gets the error and must handle it.
TEST_F(CallQueueTest, IgnoredCodesPassSilently) {
    TestWrapper wrapper;
    wrapper.IgnoreResultCodes() = {9000};
    std::vector<int> codes;
    ScopedSub sub(NetworkModelBase::OnResultCode().Subscribe([&](const int& v) { codes.push_back(v); }));
    Fail(9000);
    auto r = Await(CallInfo(wrapper));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, 9000);
    // No answer was queued, so a dialog opened by mistake would also leave Await running into its
    // time limit.
    EXPECT_TRUE(_dialog->opened.empty());
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(Log().Contains("エラー:Code="));
}

// A scope appends its codes to the model's list and takes them away when it ends, leaving the
// codes that were there before. The model is held by pointer so that the test can destroy it ahead
// of a scope.
TEST_F(CallQueueTest, AnIgnoreScopeAddsItsCodesForItsLifeAndOutlivesItsModelSafely) {
    auto wrapper = std::make_unique<TestWrapper>();
    wrapper->IgnoreResultCodes() = {3000};
    {
        NetworkModelBase::IgnoreResultCodesScope scope(*wrapper, {9000, 9001});
        EXPECT_EQ(wrapper->IgnoreResultCodes(), (std::vector<int>{3000, 9000, 9001}));
        // The copy is taken while the scope is active and gets a fourth code of its own; the
        // original must still hold three. Locals end in reverse order, so the inner scope is gone
        // before the copy it refers to.
        TestWrapper copy(*wrapper);  // a copy keeps a list of its own
        NetworkModelBase::IgnoreResultCodesScope other(copy, {1});
        EXPECT_EQ(wrapper->IgnoreResultCodes().size(), 3u);
    }
    EXPECT_EQ(wrapper->IgnoreResultCodes(), std::vector<int>{3000});
    // A call's frame destroyed after its model (the engine shutting down with the call suspended): the scope's end
    // touches nothing (the sanitizer build sees any read of the freed model).
    auto scope = std::make_unique<NetworkModelBase::IgnoreResultCodesScope>(*wrapper, std::initializer_list<int>{9000});
    // Model first, scope second: the reverse of the usual order on the stack, and the reason both
    // are on the heap.
    wrapper.reset();
    scope.reset();
}

// Text that can't be decoded is reported as a client error, so the code is 1 and not the 10002 of
// a crypto error. The dialog's title is built from that same code.
TEST_F(CallQueueTest, AnAnswerWhoseCryptIsNoBase64OpensTheDialogOfCodeOne) {
    TestWrapper wrapper;
    std::vector<int> codes;
    ScopedSub sub(NetworkModelBase::OnResultCode().Subscribe([&](const int& v) { codes.push_back(v); }));
    DevServer::Fault f;
    f.BadCrypt = true;
    _server->InjectNext(f);
    _dialog->answers.push_back(DialogButtonType::Decision);
    auto r = Await(CallInfo(wrapper));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.Error->ErrorType, ApiErrorType::ClientError);
    EXPECT_EQ(codes, std::vector<int>{1});
    ASSERT_EQ(_dialog->opened.size(), 1u);
    EXPECT_EQ(_dialog->opened[0].Title, "エラー:1");
}

// Just a server error passes on the code it was given, here 777. The other kinds have no server
// code to show and get a fixed one instead, which is why the same 777 is handed in for each.
TEST_F(CallQueueTest, ParseResultCodeByErrorKind) {
    const std::pair<ApiErrorType, int> cases[] = {{ApiErrorType::ClientError, 1},
                                                  {ApiErrorType::ServerError, 777},
                                                  {ApiErrorType::NetworkError, 10001},
                                                  {ApiErrorType::CryptoError, 10002},
                                                  {ApiErrorType::JsonParseError, 10003}};
    for (auto [type, code] : cases) {
        ErrorObject e;
        e.ErrorType = type;
        EXPECT_EQ(NetworkModelBase::CheckParseResultCode(e, 777), code);
    }
    EXPECT_EQ(NetworkModelBase::GetActionType(4), NetworkModelBase::ActionType::ChangeScene);
    EXPECT_EQ(NetworkModelBase::GetActionType(3), NetworkModelBase::ActionType::OpenNotice);
    EXPECT_EQ(NetworkModelBase::GetChangeScene("Home"), SceneId::Home);
    // A scene name that isn't known falls back to Logo, and so does a null one, so a row with a
    // bad name still leads somewhere.
    EXPECT_EQ(NetworkModelBase::GetChangeScene("Gacha"), SceneId::Logo);
    EXPECT_EQ(NetworkModelBase::GetChangeScene(nullptr), SceneId::Logo);
}

// The flag is checked before anything is sent, so the call completes as dropped with code 0 and
// the server sees nothing.
TEST_F(CallQueueTest, ACallDuringASceneChangeIsDropped) {
    TestWrapper wrapper;
    NetworkModelBase::IsChangingScene = true;
    auto r = Await(CallInfo(wrapper));
    ASSERT_TRUE(r.Error);
    EXPECT_EQ(r.ResultCode, 0);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(Log().Contains("シーン遷移中のためAPI呼び出しを無効にします => AppGetServerInfoPost"));
}

// The guard compares the server's clock with a stored midnight. Once that has passed, new calls
// are refused on the client and a dialog leads back to the Logo scene, which disarms the guard and
// lets calls through again.
TEST_F(CallQueueTest, AfterTheServerDayChangesCallsAreRefusedBehindTheDayDialog) {
    _codes->textsByKey = {{"DATE_UPDATE_TITLE", "日付が変わりました"}, {"DATE_UPDATE_BODY", "タイトルに戻ります"},
                          {"GO2TITLE", "タイトルへ"}};
    // Ten seconds before midnight. The time must be set before SetNextDay, which works out the
    // next midnight from it: 2031-01-02 00:00:00.
    ServerDateTime::UpdateServerTime(Sys::DateTime(2031, 1, 1, 23, 59, 50));
    DateManager::Instance().SetNextDay();
    EXPECT_EQ(DateManager::Instance().NextDay(), Sys::DateTime(2031, 1, 2));
    TestWrapper wrapper;
    EXPECT_FALSE(Await(CallMaintenance(wrapper)).Error);  // still the same day
    // Fifteen seconds carry the clock about five seconds past midnight.
    StepSeconds(15);
    EXPECT_EQ(ServerDateTime::Now().Day(), 2);

    // Unlike a call with an error dialog, a refused call completes while the dialog is still open,
    // so no button is needed here.
    auto refused = Await(CallInfo(wrapper));
    ASSERT_TRUE(refused.Error);
    EXPECT_EQ(refused.ResultCode, 0);
    EXPECT_EQ(Sent(), 1u);
    ASSERT_EQ(_dialog->opened.size(), 1u);
    EXPECT_EQ(_dialog->opened[0].Title, "日付が変わりました");
    EXPECT_EQ(_dialog->opened[0].Body, "タイトルに戻ります");
    EXPECT_EQ(_dialog->opened[0].BtnLabelA, "タイトルへ");
    // One above the 30000 of the error dialogs.
    EXPECT_EQ(_dialog->opened[0].SortOrder, 30001);
    // While the dialog is open, further calls are refused without another dialog.
    EXPECT_TRUE(Await(CallInfo(wrapper)).Error);
    EXPECT_EQ(_dialog->opened.size(), 1u);

    _scenes.changes.clear();
    // Replaces the hook from SetUp to look at the guard from inside the scene change. If it were
    // still armed at that moment, the change itself would be refused.
    NetworkModelBase::Services().ChangeScene = [this](SceneId scene, bool) {
        // The scene change runs its own check: it must pass, since the guard is disarmed first.
        EXPECT_FALSE(DateManager::Instance().CheckNextDay());
        _scenes.changes.push_back(scene);
    };
    _dialog->Press(DialogButtonType::Decision);
    // No frame is stepped in between: the scene change happens within Press.
    EXPECT_EQ(_scenes.changes, std::vector<SceneId>{SceneId::Logo});
    EXPECT_FALSE(_dialog->IsOpen());
    EXPECT_FALSE(DateManager::Instance().IsArmed());
    EXPECT_FALSE(Await(CallMaintenance(wrapper)).Error);
}

// An exception from the stub goes to the caller through the task, but the queue number must be
// given back on that road too. Otherwise the call behind would wait for a turn that never comes.
TEST_F(CallQueueTest, AThrowingStubFinishesItsQueueEntry) {
    TestWrapper wrapper;
    // The return type is spelled out because a body that just throws would be taken as returning
    // void, which doesn't fit Stub.
    NetworkModelBase::Stub<GetServerInfoRequest, GetServerInfoResponse> stub =
        [](const GetServerInfoRequest&) -> Tasks::Task<ApiResponse<GetServerInfoResponse>> {
        throw Sys::InvalidOperationException("stub failed");
    };
    auto task = wrapper.Post(stub, GetServerInfoRequest{}, "Broken");
    auto next = CallMaintenance(wrapper);
    // Await would rethrow the exception, so the frames are run by hand. Nothing goes over the
    // network, hence no sleep.
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), Sys::InvalidOperationException);
    EXPECT_FALSE(Await(next).Error);
}

// A number alone doesn't identify a call, since numbering starts again at 1 after a reset. The old
// call with number 2 must not take the new number 2 for its own turn, or it would be sent in the
// new scene.
TEST_F(CallQueueTest, ACallWaitingAcrossAResetIsDroppedEvenWhenItsNumberIsHandedOutAgain) {
    TestWrapper wrapper;
    Fail(4000);  // to the Logo scene, resetting the queue
    auto failing = CallInfo(wrapper, 1);      // number 1
    auto waiting = CallMaintenance(wrapper);  // number 2
    // The new scene makes two calls right after the reset: they are handed 1 and 2 again.
    std::vector<Tasks::Task<ApiResponse<GetServerInfoResponse>>> fresh;
    _dialog->answers.push_back(DialogButtonType::Decision);
    // Registered before any frame runs, so the new calls take their numbers as soon as the failing
    // call completes, while the old call is still waiting to learn that it was dropped.
    failing.OnCompleted([&] {
        fresh.push_back(CallInfo(wrapper, 7));
        fresh.push_back(CallInfo(wrapper, 8));
    });
    EXPECT_TRUE(Await(failing).Error);
    ASSERT_EQ(fresh.size(), 2u);
    auto dropped = Await(waiting);
    ASSERT_TRUE(dropped.Error);
    EXPECT_EQ(dropped.ResultCode, 0);
    EXPECT_FALSE(Await(fresh[0]).Error);
    EXPECT_FALSE(Await(fresh[1]).Error);
    const auto received = _server->Received();
    ASSERT_EQ(received.size(), 3u);  // the failing call and the two new ones; never the dropped one
    // The markers 7 and 8 show that the two later requests are the new calls, in their own order.
    EXPECT_NE(received[1].Json.find("\"platform_id\":7"), std::string::npos);
    EXPECT_NE(received[2].Json.find("\"platform_id\":8"), std::string::npos);
}
