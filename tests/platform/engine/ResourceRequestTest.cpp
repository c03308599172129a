/*
 * Tests asynchronous resource loading: requests finish in the next frame, yield the registered
 * asset if its type fits, and otherwise use a fallback if one was given. Requests are started
 * first, then one Step completes them together, and the results are read from the request objects.
 * Failures are kept in the request rather than thrown from the frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// An asset type unrelated to Sprite, used to ask for the registered picture under the wrong type.
class Note final : public Asset {};

class ResourceRequestTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        // The first test's factory holds a reference to a local counter, so the registration must
        // not outlive the test.
        Resources::Unregister("Pictures/heart");
        EngineTest::TearDown();
    }
};

TEST_F(ResourceRequestTest, ALoadIsDoneOnTheNextFrameWithTheRegisteredAssetOfTheAskedType) {
    int made = 0;
    Resources::RegisterAsset("Pictures/heart", [&made] {
        ++made;
        return std::make_shared<Sprite>("heart", 4, 4);
    });
    auto sprite = Resources::LoadAsync<Sprite>("Pictures/heart");
    auto note = Resources::LoadAsync<Note>("Pictures/heart");
    auto missing = Resources::LoadAsync<Sprite>("Pictures/none");
    EXPECT_FALSE(sprite->IsDone());
    EXPECT_EQ(made, 0);  // nothing is loaded before the next frame
    int completions = 0;
    sprite->Completed().Add([&completions](AsyncOperation&) { ++completions; });
    Step();
    ASSERT_TRUE(sprite->IsDone());
    EXPECT_EQ(sprite->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(std::dynamic_pointer_cast<Sprite>(sprite->GetAsset()));
    EXPECT_EQ(sprite->GetAsset()->Name(), "heart");
    // The same pointer, not an equal copy. With the two requests for this path and this direct
    // load, the factory still ran just once.
    EXPECT_EQ(sprite->GetAsset(), Resources::LoadAsset("Pictures/heart"));  // the registry's cached asset
    EXPECT_EQ(made, 1);
    // A mistyped or missing resource is no error: no asset.
    EXPECT_TRUE(note->IsDone());
    EXPECT_EQ(note->GetAsset(), nullptr);
    // The wrong type shows up as a null asset with no error, so callers have to check the asset
    // itself.
    EXPECT_FALSE(note->Error());
    EXPECT_EQ(missing->GetAsset(), nullptr);
    EXPECT_FALSE(missing->Error());
}

TEST_F(ResourceRequestTest, TheFallbackMakesWhatIsNotRegisteredAndItsFailureIsTheRequestsError) {
    Resources::RegisterAsset("Pictures/heart", [] { return std::make_shared<Sprite>("registered", 4, 4); });
    int fallbacks = 0;
    // Counts its runs to show that a registered resource leaves the fallback unused: two requests
    // carry it, but one run is expected.
    std::function<std::shared_ptr<Sprite>()> fallback = [&fallbacks] {
        ++fallbacks;
        return std::make_shared<Sprite>("file", 2, 2);
    };
    auto registered = Resources::LoadAsync<Sprite>("Pictures/heart", fallback);
    auto file = Resources::LoadAsync<Sprite>("Pictures/file", fallback);
    std::function<std::shared_ptr<Sprite>()> broken = []() -> std::shared_ptr<Sprite> {
        throw Sys::InvalidDataException("not a picture");
    };
    // The exception is caught while the frame runs and stored in the request, so Step itself does
    // not throw.
    auto failed = Resources::LoadAsync<Sprite>("Pictures/broken", broken);
    Step();
    EXPECT_EQ(registered->GetAsset()->Name(), "registered");
    EXPECT_EQ(file->GetAsset()->Name(), "file");
    EXPECT_EQ(fallbacks, 1);
    ASSERT_TRUE(failed->IsDone());
    EXPECT_EQ(failed->GetAsset(), nullptr);
    ASSERT_TRUE(failed->Error());
    EXPECT_THROW(std::rethrow_exception(failed->Error()), Sys::InvalidDataException);
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);  // the engine leaves the failure to whoever waits
}

}  // namespace
