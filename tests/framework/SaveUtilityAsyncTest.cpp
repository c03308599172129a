/*
 * Checks that SaveUtility's task-returning saves and loads work off the main thread, finish
 * through the player loop and carry failures in the task. A test starts a task, lets Await sleep
 * and step the loop until it completes, then takes the result or the exception from GetResult. The
 * AsyncRecord codec notes in g_wroteOnMainThread where it ran, which is how the first test sees
 * the thread. The last test reads a container through CryptoFileStream directly and needs no loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "framework/CryptoFileStream.h"
#include "framework/SaveUtility.h"
#include "platform/core/Exception.h"
#include "platform/core/MemoryStream.h"
#include "platform/engine/PlayerLoop.h"
#include "tests/support/EngineFixture.h"

using namespace Orvane;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct AsyncRecord {
    int value = 0;
};

// Atomic because the codec sets it on a worker while the test thread reads it. The first test
// resets it to true, so a codec that never ran would not pass for one that ran off the main
// thread.
std::atomic<bool> g_wroteOnMainThread{true};

}  // namespace

template <>
struct Orvane::SaveCodec<AsyncRecord> {
    static std::string Write(const AsyncRecord& r) {
        g_wroteOnMainThread = Engine::PlayerLoop::IsMainThread();
        if (r.value < 0) throw Sys::InvalidOperationException("negative");
        return "{\"value\":" + std::to_string(r.value) + "}";
    }
    static AsyncRecord Read(std::string_view json) {
        constexpr std::string_view head = "{\"value\":";
        if (json.substr(0, head.size()) != head) throw Sys::FormatException("not an async record");
        // std::stoi stops at the closing brace, so "17}" gives 17.
        return AsyncRecord{std::stoi(std::string(json.substr(head.size())))};
    }
};

class SaveUtilityAsyncTest : public TestSupport::EngineTest {
protected:
    // Sleeping gives the worker time, and Step runs the loop on which the task completes. The wait
    // ends after 2000 rounds; ASSERT_TRUE then leaves only this helper, not the calling test.
    template <class T>
    void Await(const Tasks::Task<T>& task) {
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        ASSERT_TRUE(task.IsCompleted());
    }
};

TEST_F(SaveUtilityAsyncTest, SavesAndLoadsRunOnAWorkerAndCompleteOnTheMainLoop) {
    g_wroteOnMainThread = true;
    auto save = SaveUtility::SaveAsync("async", AsyncRecord{17});
    Await(save);
    save.GetResult();
    EXPECT_FALSE(g_wroteOnMainThread);
    EXPECT_EQ(SaveUtility::Load<AsyncRecord>("async").value, 17);

    Await(SaveUtility::SaveBinaryAsync("bytes", Bytes{4, 5, 6}));
    auto byKey = SaveUtility::LoadBinaryAsync("bytes");
    Await(byKey);
    EXPECT_EQ(byKey.GetResult(), (Bytes{4, 5, 6}));
    auto byPath = SaveUtility::LoadBinaryWithPathAsync(SaveUtility::GetEncryptSavePath("bytes"));
    Await(byPath);
    EXPECT_EQ(byPath.GetResult(), (Bytes{4, 5, 6}));

    std::ifstream in(SaveUtility::GetEncryptSavePath("bytes"), std::ios::binary);
    auto stream = std::make_shared<Sys::MemoryStream>(Bytes(std::istreambuf_iterator<char>(in), {}));
    auto fromStream = SaveUtility::LoadBinaryAsync(stream);
    Await(fromStream);
    EXPECT_EQ(fromStream.GetResult(), (Bytes{4, 5, 6}));
    EXPECT_TRUE(stream->IsDisposed());
}

TEST_F(SaveUtilityAsyncTest, FailuresFaultTheTaskWithTheirKindAndKeepThePreviousContent) {
    Await(SaveUtility::SaveAsync("async", AsyncRecord{1}));
    auto failing = SaveUtility::SaveAsync("async", AsyncRecord{-1});
    Await(failing);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.GetResult(), Sys::InvalidOperationException);
    EXPECT_EQ(SaveUtility::Load<AsyncRecord>("async").value, 1);

    auto missing = SaveUtility::LoadBinaryAsync("missing");
    Await(missing);
    EXPECT_THROW(missing.GetResult(), Sys::FileNotFoundException);
}

TEST_F(SaveUtilityAsyncTest, TheContainerReadAsyncCompletesWithTheCountRead) {
    auto sink = std::make_shared<Sys::MemoryStream>();
    {
        CryptoFileStream writer(sink, nullptr, CryptoStreamMode::Write);
        writer.Write(Bytes(10, 3));
        writer.Dispose();
    }
    CryptoFileStream reader(std::make_shared<Sys::MemoryStream>(sink->ToArray()), nullptr);
    Bytes buffer(8);
    auto first = reader.ReadAsync(buffer, 2, 6);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.GetResult(), 6u);
    EXPECT_EQ(buffer, (Bytes{0, 0, 3, 3, 3, 3, 3, 3}));
    // The first read took 6 of the 10 bytes, so a request for 8 gets the remaining 4.
    EXPECT_EQ(reader.ReadAsync(buffer, 0, 8).GetResult(), 4u);
    // 4 + 8 runs past the 8-byte buffer. The call still returns a task, and the error comes out of
    // GetResult.
    auto bad = reader.ReadAsync(buffer, 4, 8);
    EXPECT_THROW(bad.GetResult(), Sys::ArgumentOutOfRangeException);
}
