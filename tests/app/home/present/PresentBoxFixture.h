#pragma once
// The present box in the Home scene as the program builds it (the home screen's fixture, on the program's fixture
// with the Home area's option: entered from the empty Title on the manual clock, the local game server in-process
// over loopback), with the icons of hearts, gems and song 60002 as built-in pictures (their resource rows of type
// 2), so that the reward dialog's icon loads. A test delivers presents to the player on the server (with or
// without a receipt deadline), enters Home, opens the box with its button and presses rows, tabs and buttons as
// the player does.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ui/ReceivingView.h"
#include "app/home/present/PresentBoxPresenter.h"
#include "app/home/present/PresentBoxView.h"
#include "app/home/present/PresentPanelView.h"
#include "platform/core/TimeZone.h"
#include "platform/engine/Resources.h"
#include "tests/app/home/screen/HomeScreenFixture.h"

namespace PresentBoxTest {

namespace M = ::Server::Models;

inline constexpr std::int32_t Hearts = 10001, Gems = 11002, Ticket = 16001, Song = 60002;
inline constexpr std::int32_t UnknownItem = 99999;  // no row of the item master

// The pictures served as built-in resources.
inline const std::vector<std::string>& BuiltInIcons() {
    static const std::vector<std::string> icons = {"Item/icon_heart", "Item/icon_gem", "Item/icon_song_60002"};
    return icons;
}

class PresentBoxFixture : public HomeScreenTest::HomeScreenFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        std::string resources = SampleSource("resource_datas.json");
        for (const std::string& icon : BuiltInIcons()) {
            const std::string row = R"("type": 0, "acquisition_type": 1, "path": ")" + icon + "\"";
            const std::size_t at = resources.find(row);
            EXPECT_NE(at, std::string::npos) << "the sample resource row of " << icon;
            if (at != std::string::npos) resources.replace(at, row.size(), R"("type": 2, "acquisition_type": 1, "path": ")" + icon + "\"");
        }
        return MasterTest::Replace(HomeScreenFixture::MasterTables(), MasterTest::Table("resource_datas", resources));
    }
    void SetUp() override {
        HomeScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const std::string& icon : BuiltInIcons())
            Engine::Resources::RegisterAsset(icon, [icon] { return std::make_shared<Engine::Sprite>(icon, 8, 8); });
        // The device nine hours ahead of UTC: the box shows the server's UTC times in the device's time.
        Sys::TimeZone::SetLocalOffset(Sys::TimeSpan::FromHours(9));
        SeedPlayer();
    }
    void TearDown() override {
        Sys::TimeZone::UseSystem();
        for (const std::string& icon : BuiltInIcons()) Engine::Resources::Unregister(icon);
        HomeScreenFixture::TearDown();
    }

    // A present for the player on the server, as another area's reward puts it there.
    std::int32_t Deliver(std::int32_t itemId, std::int32_t count, std::optional<Sys::DateTime> deadline = std::nullopt,
                         std::int32_t reasonId = 3) {
        return _game->DeliverForTest(UserId(), itemId, count, reasonId, deadline);
    }
    // A deadline some hours from a fixed start (UTC), and as the box shows it on the device (nine hours ahead).
    static Sys::DateTime Deadline(int hours) {
        return Sys::DateTime(2099, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc).AddHours(hours);
    }
    static std::string ShownDeadline(int hours) {
        return Sys::DateTime(2099, 1, 1, 9, 0, 0).AddHours(hours).ToString("yyyy/MM/dd HH:mm");
    }

    static Engine::Ref<PresentBoxPresenter> Box() { return Orvane::Events::GetReference<PresentBoxPresenter>(); }
    static PresentBoxView& BoxView() { return *Box()->_view; }
    static PresentBoxModel& BoxModel() { return *Box()->_model; }
    static bool BoxOpen() { return CommonDialog::IsOpen<PresentBoxView>(); }
    // The record the box shows now.
    static const PresentBoxViewParameter& Shown() { return *BoxView().Shown(); }
    static std::vector<std::int32_t> ShownIds() {
        std::vector<std::int32_t> ids;
        for (const auto& row : Shown().PresentPanelViewList) ids.push_back(row->PresentId);
        return ids;
    }
    static Engine::Ref<ReceivingView> RewardDialog() { return TestSupport::DialogTestHelper::TopView<ReceivingView>(); }

    // The box button's press, then frames until the box shows with its rows painted.
    void OpenBox() {
        Tap(*HomeScreen()._btnBox);
        ASSERT_TRUE(BoxOpen()) << "the box button opens the box";
        WaitForRows();
    }
    // Frames until every shown row object shows the record of its slot.
    void WaitForRows() {
        RunUntil([] {
            const auto& rows = Shown().PresentPanelViewList;
            for (const auto& rect : BoxView()._presentScrollView->Items()) {
                if (!rect->GetGameObject().ActiveSelf()) continue;
                auto row = rect->GetComponent<PresentPanelView>();
                const bool painted = std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r->PresentId == row->PresentId(); });
                if (!painted) return false;
            }
            return true;
        });
    }
    // The shown row object of an entry; null when none shows it.
    static Engine::Ref<PresentPanelView> Row(std::int32_t presentId) {
        for (const auto& rect : BoxView()._presentScrollView->Items()) {
            auto row = rect->GetComponent<PresentPanelView>();
            if (row && rect->GetGameObject().ActiveSelf() && row->PresentId() == presentId) return row;
        }
        return {};
    }
    void PressReceive(std::int32_t presentId) {
        auto row = Row(presentId);
        ASSERT_TRUE(row) << "no row shows entry " << presentId;
        ASSERT_TRUE(row->_receivingButton->GetGameObject().ActiveInHierarchy()) << "entry " << presentId << " has no receive button";
        Tap(*row->_receivingButton);
    }
    // Frames until the call queue is idle and the flows that follow the answers have run.
    void SettleCalls() {
        RunUntil([] { return Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        Step(5);
    }
    // The receipts the server received from the `from`-th call on, each the ids it named.
    std::vector<std::vector<std::int32_t>> Receipts(std::size_t from) const {
        std::vector<std::vector<std::int32_t>> receipts;
        for (const auto& body : Bodies<M::ReceiveDeliveryItemsRequest>("/item/receive_delivery_items", from))
            receipts.push_back(body.Ids ? *body.Ids : std::vector<std::int32_t>{});
        return receipts;
    }
    int CallsTo(const std::string& path, std::size_t from = 0) const {
        int n = 0;
        for (const auto& p : Paths(from)) n += p == path;
        return n;
    }
};

}  // namespace PresentBoxTest
