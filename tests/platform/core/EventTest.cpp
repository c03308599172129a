/*
 * Shows that a raise works on the handlers present when it began, so handlers may add and remove
 * others while it runs, and that a token can be removed once.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

using Sys::Event;

TEST(EventTest, HandlersChangingTheListDuringARaiseDoNotDisturbIt) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared first so that the first handler can capture it by reference before its value
    // exists.
    Sys::EventToken second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);                                            // removed, but still called this raise
        event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });  // first called next raise
    });
    second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    event.Raise(2);
    // The first handler adds another late one here too, but that one waits for a third raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST(EventTest, RemoveReportsWhetherTheTokenWasThere) {
    Event<> event;
    auto token = event.Add([] {});
    EXPECT_TRUE(event.Remove(token));
    EXPECT_FALSE(event.Remove(token));
    EXPECT_TRUE(event.Empty());
    event.Raise();  // no handlers: nothing happens
}
