#pragma once
// The Home scene as the program builds it (the tapping game's registration, the notice badges and the settings
// dialogs among it), entered from the title by a signed-in player of the local game server in-process, on the
// manual clock at 60 frames a second (tests/app/home/HomeFixture.h). The tables are the tapping game's with one
// story more, 70009, listed by the server without a view time (its table time is past what a date can hold) and
// locked at level 5.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/common/ui/CommonDialog.h"
#include "app/home/notice/NoticePresenter.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/settings/ConfigDialogView.h"
#include "app/home/settings/CreditDialogPresenter.h"
#include "app/home/settings/SettingDialogView.h"
#include "framework/Events.h"
#include "platform/engine/Time.h"
#include "tests/app/home/HomeFixture.h"

namespace SettingsTest {

class SettingsFixture : public ClickerTest::HomeFixture {
protected:
    static constexpr std::int32_t UndatedStory = 70009;
    static constexpr std::int32_t UndatedStoryLv = 5;

    MasterDataTest::Tables MasterTables() override {
        auto tables = HomeFixture::MasterTables();
        const std::string stories = SampleRows("stories.json") + R"(,{"id": 70009, "title_key": "story009",
            "story_image": "Story/story_70002", "condition_key": "", "start_at": 1735689600,
            "view_at": 999999999999, "end_at": 0})";
        const std::string conditions = SampleRows("story_conditions.json") +
                                       R"(,{"id": 9, "story_id": 70009, "conditions": 3, "val": 5})";
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("stories", "{\"list\":[" + stories + "]}"));
        return MasterTest::Replace(std::move(tables),
                                   MasterTest::Table("story_conditions", "{\"list\":[" + conditions + "]}"));
    }
    // The rows of a sample table source, without the list around them.
    static std::string SampleRows(const std::string& file) {
        const std::string text = SampleSource(file);
        const auto open = text.find('['), close = text.rfind(']');
        return text.substr(open + 1, close - open - 1);
    }

    // Home, for a player of this level holding these hearts.
    void EnterHomeAt(std::int32_t level, double hearts = 0) {
        SeedHome(level, hearts);
        EnterHome();
    }
    static Engine::Ref<HomePresenter> Home() { return Orvane::Events::GetReference<HomePresenter>(); }
    static Engine::Ref<NoticePresenter> Notice() { return Orvane::Events::GetReference<NoticePresenter>(); }
    static bool Shown(int slot) {
        auto icon = Notice()->Icon(slot);
        return icon && icon->IsShown();
    }
    // Frames until the game time sits on a multiple of a quarter second; frames of a quarter second after it, so
    // that times compare exactly.
    void AlignClock() {
        const double now = Engine::Time::TimeAsDouble();
        const double next = std::ceil(now * 4 + 1e-9) / 4;
        SetFrameStep(next - now);
        Step();
        SetFrameStep(0.25);
    }
    // A tap on the middle of a widget: the press in one frame, the release and the click in the next.
    void Tap(const Engine::Component& widget) { Press(ScreenCentre(widget)); }

    template <class TView>
    static Engine::Ref<TView> Top() {
        return TestSupport::DialogTestHelper::TopView<TView>();
    }
};

}  // namespace SettingsTest
