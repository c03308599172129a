// The window run's ad: it covers the screen with its unit id while it plays, then reports the reward and the
// end, and takes the cover away before the game hears of it.

#include "platform/services/PlaceholderAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Find.h"
#include "platform/engine/UiGraphics.h"
#include "platform/services/RewardedAd.h"
#include "tests/platform/services/ServicesFixture.h"

namespace {

using namespace std::chrono_literals;

class PlaceholderAdNetworkTest : public ServicesTest {};

// Reads each text component that exists now, so the unit id can be found wherever it is drawn.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (auto& t : Engine::FindObjectsOfType<Engine::UI::Text>()) texts.push_back(t->GetText());
    return texts;
}

// The cover is recognised by the name of its canvas's object, so another canvas alone does not
// count.
bool Covered() {
    for (auto& canvas : Engine::FindObjectsOfType<Engine::Canvas>())
        if (canvas->GetGameObject().Name() == "PlaceholderAd") return true;
    return false;
}

TEST_F(PlaceholderAdNetworkTest, AShowingCoversTheScreenWithItsUnitIdThenEarnsAndCloses) {
    Services::AdNetwork::SetBackend(std::make_shared<Services::PlaceholderAdNetwork>(10ms, 200ms));
    auto ad = Services::RewardedAd::Create("unit/placeholder");
    std::vector<std::string> events;
    bool coveredAtOpening = false;
    ad->OnAdOpening.Add([&] {
        events.push_back("opening");
        // Sampled inside the handler, because a look after the event could not tell whether the
        // cover was already up when the game heard of the opening.
        coveredAtOpening = Covered();
    });
    ad->OnUserEarnedReward.Add([&](const Services::Reward&) { events.push_back("earned"); });
    ad->OnAdClosed.Add([&] { events.push_back("closed"); });
    ad->LoadAd({});
    ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded(); }));
    // A finished load alone shows nothing.
    EXPECT_FALSE(Covered());

    ad->Show();
    // No frame runs between Show and this check, so the cover has to go up inside the call.
    ASSERT_TRUE(Covered());
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "unit/placeholder"), texts.end());
    ASSERT_TRUE(RunUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned", "closed"}));
    EXPECT_TRUE(coveredAtOpening);
    // The wait can stop on the very frame that delivered "closed", so one more frame is allowed
    // before the cover must be gone.
    Step();
    EXPECT_FALSE(Covered()) << "the cover leaves with the frame that reported the end";
}

}  // namespace
