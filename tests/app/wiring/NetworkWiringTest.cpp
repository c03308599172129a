#include "app/wiring/NetworkWiring.h"

#include <gtest/gtest.h>

#include "framework/network/NetworkModelBase.h"
#include "tests/support/EngineFixture.h"

class NetworkWiringTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        Orvane::Network::NetworkModelBase::Services() = {};
        EngineTest::TearDown();
    }
};

TEST_F(NetworkWiringTest, TheCallQueueGetsTheAppsDialogResultCodesAndScenes) {
    NetworkWiring::Install();
    auto& services = Orvane::Network::NetworkModelBase::Services();
    ASSERT_TRUE(services.Dialog);
    ASSERT_TRUE(services.ResultCodes);
    ASSERT_TRUE(services.ChangeScene);
    ASSERT_TRUE(services.CurrentScene);
    EXPECT_FALSE(services.Dialog->IsOpen());
    // Without master data nothing is loaded and an unknown code answers the empty row, never a crash.
    EXPECT_FALSE(services.ResultCodes->IsLoaded());
    EXPECT_FALSE(services.ResultCodes->ContainsResultCode(99999));
    EXPECT_EQ(services.ResultCodes->GetResultCode(12345).ActionType, 0);
    EXPECT_EQ(services.ResultCodes->GetTextByKey("NO_SUCH_KEY"), "");
}
