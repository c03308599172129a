// The ad button on the manual clock with the server clock: the time left and its two patterns, and the button
// becoming usable within about a second of its time, unless the owning screen's condition says no.

#include "app/ads/AdsButton.h"

#include <gtest/gtest.h>

#include "app/common/state/LmrConst.h"
#include "framework/network/ServerDateTime.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace UI = Engine::UI;
using Orvane::Network::ServerDateTime;

const Sys::DateTime ServerNow(2031, 5, 1, 12, 0, 0);

class AdsButtonTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);
        ServerDateTime::UpdateServerTime(ServerNow);
        // As an owning screen lays one out: the button's image, its label and the time under it.
        auto canvas = UI::MakeCanvas("Screen");
        auto image = UI::MakeImage(canvas, "BtnAds", UI::Place::Center(300, 96));
        UI::MakeText(image, "Text", UI::Place::Fill(), "Watch");
        _button = image->GetGameObject().AddComponent<AdsButton>();
        _button->_txtTime = UI::MakeText(image, "Time", UI::Place::Bottom(30), "");
        Step();
    }
    void TearDown() override {
        ServerDateTime::Reset();
        EngineTest::TearDown();
    }

    static Server::Models::UserAdvertisement Record(std::optional<Sys::DateTime> next) {
        Server::Models::UserAdvertisement record;
        record.AdvertisementId = 3;
        record.NextViewableAt = next;
        return record;
    }
    bool Usable() const { return _button->Enabled() && _button->BaseImg()->GetColor() == Engine::Color::White(); }
    bool Greyed() const { return !_button->Enabled() && _button->BaseImg()->GetColor() == LmrConst::ColorDisableBtn; }
    std::string Time() const { return _button->_txtTime->GetText(); }

    Engine::Ref<AdsButton> _button;
};

TEST_F(AdsButtonTest, AWaitingButtonIsGreyAndShowsTheTimeLeftInItsPattern) {
    struct Case {
        double secondsAhead;
        const char* text;
    };
    const Case cases[] = {
        {59 * 60 + 59, "59:59"},
        {3600 + 5 * 60, "01:05:00"},
        {25 * 3600, "01:00:00"},  // the hours within a day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ServerDateTime::UpdateServerTime(ServerNow);
        _button->SetCondition(Record(ServerNow.AddSeconds(c.secondsAhead)));
        EXPECT_TRUE(Greyed());
        EXPECT_EQ(Time(), c.text);
    }
    _button->SetCondition(Record(std::nullopt));
    EXPECT_TRUE(Usable());
    EXPECT_EQ(Time(), "");
}

TEST_F(AdsButtonTest, AButtonBecomesUsableWithinAboutASecondOfItsTimeUnlessTheScreenSaysNo) {
    _button->SetCondition(Record(ServerNow.AddSeconds(2.5)));
    EXPECT_EQ(Time(), "00:02");
    double usableAt = -1;
    for (int frame = 0; frame < 60 && usableAt < 0; ++frame) {
        Step();
        if (Usable()) usableAt = Engine::Time::RealtimeAsDouble();
    }
    ASSERT_GE(usableAt, 0) << "never usable";
    EXPECT_GE(usableAt, 2.5);
    EXPECT_LE(usableAt, 2.5 + 1.0 + 0.1 + 0.2);  // at the next check, a second apart, plus a frame
    EXPECT_EQ(Time(), "");

    // The screen's condition holds it back from the next check on; the time has passed, so no time shows.
    _button->SetAnotherCondition(false);
    StepSeconds(1.2);
    EXPECT_TRUE(Greyed());
    EXPECT_EQ(Time(), "");
    _button->SetAnotherCondition(true);
    StepSeconds(1.2);
    EXPECT_TRUE(Usable());

    // A later record replaces the first; the check keeps its pace.
    _button->SetCondition(Record(ServerDateTime::Now().AddSeconds(600)));
    EXPECT_TRUE(Greyed());
    EXPECT_EQ(Time(), "10:00");
    StepSeconds(2.05);
    EXPECT_TRUE(Time() == "09:58" || Time() == "09:57") << Time();
}

}  // namespace
