#include "app/wiring/NetworkWiring.h"

#include <gtest/gtest.h>

#include "framework/network/NetworkModelBase.h"
#include "tests/app/master/MasterTestSupport.h"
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

namespace {

using Orvane::Network::NetworkModelBase;

// The wiring over a master manager of the test's own, fed with archives built by the table tool.
class NetworkWiringDialogTest : public MasterTest::MasterFixture {
protected:
    void SetUp() override {
        MasterTest::MasterFixture::SetUp();
        NetworkWiring::Install(_masters);
    }
    void TearDown() override {
        NetworkModelBase::Services() = {};
        MasterTest::MasterFixture::TearDown();
    }
};

}  // namespace

TEST_F(NetworkWiringDialogTest, TheDialogTakesTheMasterTextsOnceTheManagerReportsItsTablesLoaded) {
    _language = 2;  // English
    // Shipped texts only: the local road.
    ASSERT_TRUE(LoadLocal());
    ASSERT_FALSE(_masters.IsInitialized());
    auto local = NetworkModelBase::GetErrorDialogParam(10001);
    EXPECT_EQ(local.Action, NetworkModelBase::ActionType::Retry);
    EXPECT_EQ(local.Parameter.BtnLabelA, "リトライ");
    EXPECT_EQ(local.Parameter.Body, "Connection failed. Please try again where the signal is better.");
    EXPECT_EQ(local.Parameter.SortOrder, 0);

    // Downloaded tables whose result codes lack the fallback row: the manager has loaded them, so the master
    // road decides (the missing row reads as the empty one, with its log line), never the shipped texts.
    ASSERT_TRUE(LoadRemote(MasterTest::Replace(MasterTest::SampleTables(), MasterTest::Table("api_result_codes", R"({"list":[
        {"id": 3000, "dialog_type": 0, "action_type": 2, "button_1": "DIALOG_CLOSE", "button_2": ""}]})"))));
    ASSERT_TRUE(_masters.IsInitialized());
    auto own = NetworkModelBase::GetErrorDialogParam(3000);
    EXPECT_EQ(own.Parameter.Body, "No event is running.");
    EXPECT_EQ(own.Action, NetworkModelBase::ActionType::Close);
    EXPECT_EQ(own.Parameter.SortOrder, 30000);
    auto fallback = NetworkModelBase::GetErrorDialogParam(12345);
    EXPECT_EQ(fallback.Parameter.Title, "エラー:12345");
    EXPECT_EQ(fallback.Parameter.Body, "A communication error occurred. (code 12345)");
    EXPECT_EQ(fallback.Parameter.SortOrder, 30000);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "マスターデータ.ApiResultCode Id:99999 が存在しませんでした。"));
}
