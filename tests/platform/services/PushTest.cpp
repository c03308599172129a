// The push service: the dependency check and the two events come from the SDK's thread and reach the game on
// the main loop; an engine reset forgets the handlers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/PlayerLoop.h"
#include "platform/services/HeadlessPush.h"
#include "platform/services/Push.h"
#include "tests/platform/services/ServicesFixture.h"

namespace {

class PushTest : public ServicesTest {};

TEST_F(PushTest, TheDependencyCheckAnswersItsScriptedStatusOnTheMainLoop) {
    // Two different statuses show that the answer is passed through and is not a constant. Each
    // round gets a fresh backend, so CheckCalls starts from zero.
    for (int status : {0, 3}) {
        auto push = std::make_shared<Services::HeadlessPush>();
        push->SetDependencyStatus(status);
        Services::Push::SetBackend(push);
        std::vector<int> answers;
        bool onMain = false;
        // Held before the request, otherwise the answer could slip out before the frames below
        // have shown that it waits.
        push->Thread().Hold();
        Services::Push::CheckAndFixDependenciesAsync([&](int answer) {
            onMain = Engine::PlayerLoop::IsMainThread();
            answers.push_back(answer);
        });
        // The request reaches the backend at once, even with its thread held; only the answer
        // waits.
        EXPECT_EQ(push->CheckCalls(), 1);
        Step(3);
        EXPECT_TRUE(answers.empty()) << "held on the SDK's thread";
        push->Thread().Release();
        Drain(push->Thread());
        EXPECT_EQ(answers, std::vector<int>{status});
        EXPECT_TRUE(onMain);
    }
}

TEST_F(PushTest, TokensAndMessagesFromTheSdkThreadAreRaisedOnTheMainLoopWithTheBackendAsSender) {
    auto push = std::make_shared<Services::HeadlessPush>();
    Services::Push::SetBackend(push);
    std::vector<std::string> seen;
    // Both handlers only ever turn this flag on, so one call off the main loop is not hidden by a
    // later good one.
    bool offMain = false;
    // Kept only to compare its address with the installed backend.
    const void* sender = nullptr;
    Services::Push::TokenReceived().Add([&](const void* from, const Services::TokenReceivedEventArgs& e) {
        offMain = offMain || !Engine::PlayerLoop::IsMainThread();
        sender = from;
        seen.push_back("token " + e.Token);
    });
    Services::Push::MessageReceived().Add([&](const void*, const Services::MessageReceivedEventArgs& e) {
        offMain = offMain || !Engine::PlayerLoop::IsMainThread();
        seen.push_back("message " + e.Message.MessageId + " " + e.Message.Data.at("kind"));
    });
    push->SendToken("tok-1");
    push->SendMessage(Services::PushMessage{"sender", "m-7", {{"kind", "news"}}});
    // The exact list checked next also pins the order: the token was sent first and is raised
    // first.
    Drain(push->Thread());
    EXPECT_EQ(seen, (std::vector<std::string>{"token tok-1", "message m-7 news"}));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(sender, push.get());
}

TEST_F(PushTest, AReplacedBackendsEventsAreDroppedAndAResetForgetsTheHandlers) {
    auto first = std::make_shared<Services::HeadlessPush>();
    Services::Push::SetBackend(first);
    int tokens = 0;
    Services::Push::TokenReceived().Add([&](const void*, const Services::TokenReceivedEventArgs&) { ++tokens; });
    // The hold keeps "late" waiting on the first backend's thread until that backend has been
    // replaced.
    first->Thread().Hold();
    first->SendToken("late");
    Services::Push::SetBackend(std::make_shared<Services::HeadlessPush>());
    first->Thread().Resume();
    // Drains the old backend's thread, where the token waits. The handler is still attached, so
    // zero means the token was dropped and not that nobody listened.
    Drain(first->Thread());
    EXPECT_EQ(tokens, 0) << "the token of a backend no longer installed";

    // Replacing the backend keeps the handlers; the shutdown below is what clears them, and it
    // leaves a headless backend installed.
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 1);
    Engine::PlayerLoop::Shutdown();
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 0);
    EXPECT_EQ(Services::Push::MessageReceived().Count(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<Services::HeadlessPush>(Services::Push::Backend()));
}

}  // namespace
