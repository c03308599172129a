// The download overlay: what it shows frame by frame, the screen's sleep setting, the touches it blocks and the
// network watch.

#include <gtest/gtest.h>

#include <string>

#include "app/common/ui/CommonButton.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/app/title/download/DownloadFixture.h"

namespace {

// Drives the download overlay one frame at a time with Step() and reads back what its widgets
// hold. Some tests push a hand-made parameter straight into the view's Refresh, which isolates the
// drawing rules. Others run the presenter's Setup and then Download, so the model's progress and
// end event reach the view as they do in the program. The screen's sleep timeout and the network
// reachability are engine-wide state, so the tests check or set them through the engine rather
// than the view.
class DownloadScenePresenterTest : public TitleTest::DownloadFixture {
protected:
    float Alpha() const { return _view->_canvasGroup->Alpha(); }
    bool Blocks() const { return _view->_canvasGroup->BlocksRaycasts(); }
    std::string Percentage() const { return _view->_percentageText->GetText(); }
    std::string Counts() const { return _view->_numberDownloadedText->GetText() + "/" + _view->_numberTotalText->GetText(); }
    static std::shared_ptr<DownloadSceneViewParameter> Param(float rate, bool active, int done, int total) {
        auto p = std::make_shared<DownloadSceneViewParameter>();
        p->Rate = rate;
        p->IsActive = active;
        p->NumberDownloaded = done;
        p->NumberTotal = total;
        return p;
    }
};

TEST_F(DownloadScenePresenterTest, StartsHiddenAndLetsTouchesThrough) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Blocks());
    // The later text checks rest on these formats: a rate becomes a number with a percent sign,
    // and D4 pads a count with zeros, so 7 reads 0007.
    EXPECT_EQ(_view->_parcentageFormat, "{0}%");
    EXPECT_EQ(_view->_numberFormat, "{0:D4}");
    EXPECT_EQ(_view->GetComponent<Engine::Canvas>()->SortingOrder(), DownloadSceneView::SortingOrder);
}

TEST_F(DownloadScenePresenterTest, AnEmptyDownloadShowsZeroForAFrameThenAHundredForAFrameThenHides) {
    PrepareServer();
    // Must come before Setup: with the default assets already cached, Setup counts nothing left to
    // fetch and the total is 0.
    Await(Assets::Addressables::DownloadDependenciesAsync({"default"}));  // everything cached
    SetParameters(false);
    Await(_presenter->Setup(Labels()));
    EXPECT_EQ(_model->NumberTotal(), 0);
    // No Step() follows before the next checks, so the call itself must raise the overlay and set
    // the sleep timeout rather than leave that to the next frame.
    auto download = _presenter->Download();
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Blocks());
    EXPECT_EQ(Percentage(), "0%");
    EXPECT_EQ(Counts(), "0000/0000");
    Step();
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Percentage(), "100%");
    EXPECT_EQ(_view->_downloadBar->Value(), 1.0f);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting) << "the run's end event";
    EXPECT_FALSE(download.IsCompleted());
    Step();
    EXPECT_TRUE(download.IsCompleted());
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Blocks());
    EXPECT_EQ(Percentage(), "100%") << "a hidden overlay keeps its last texts";
}

TEST_F(DownloadScenePresenterTest, TheTextsOfARefresh) {
    struct Case {
        float rate;
        int done, total;
        const char* percentage;
        const char* counts;
    };
    // 0.999 gives 99%, not 100%, because the percentage is cut off rather than rounded. 12345
    // shows all five digits, since D4 is a minimum width. The 0.5 case must stay last: the hidden
    // refresh below expects its 50% and bar value to remain.
    for (const Case& c : {Case{0.0f, 0, 5, "0%", "0000/0005"}, Case{0.999f, 7, 12, "99%", "0007/0012"},
                          Case{1.0f, 12345, 12345, "100%", "12345/12345"}, Case{0.5f, 3, 9999, "50%", "0003/9999"}}) {
        _view->Refresh(Param(c.rate, true, c.done, c.total));
        EXPECT_EQ(Percentage(), c.percentage) << c.rate;
        EXPECT_EQ(Counts(), c.counts) << c.done;
        EXPECT_EQ(_view->_downloadBar->Value(), c.rate);
        EXPECT_EQ(Alpha(), 1.0f);
    }
    _view->Refresh(Param(0.25f, false, 1, 2));
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Percentage(), "50%") << "hidden: nothing else changes";
    EXPECT_EQ(_view->_downloadBar->Value(), 0.5f);
}

TEST_F(DownloadScenePresenterTest, TheScreenStaysAwakeAndTouchesAreBlockedUntilTheRunEnds) {
    // A button of the screen below, and a click on it while the overlay is up and after.
    auto below = Engine::UI::MakeCanvas("Below", 0);
    auto image = Engine::UI::MakeImage(below, "Button", Engine::UI::Place::Fill());
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    int clicks = 0;
    button->OnClickAsObservable().Subscribe([&clicks] { ++clicks; }).AddTo(button.Get());
    Step();

    PrepareServer();
    PrepareSound();
    std::filesystem::remove(_content / "ExternalSounds/CS_Voice_Common.awb");  // the run fails: its end still wakes
    SetParameters(true);
    Await(_presenter->Setup(Labels()));
    int ended = 0;
    // Subscribed before Download so that the end event cannot be missed; its count is what stops
    // the loop below.
    _model->FailedEndAsObservable().Subscribe([&ended] { ++ended; }).AddTo(_model.Get());
    auto download = _presenter->Download();
    InjectPress();
    Step();
    InjectRelease();
    int frames = 0;
    bool sawProgress = false;
    // The frame limit keeps a run that never ends from hanging the test; the check for one end
    // event then fails. With 200 microseconds of sleep per frame, the limit allows at least 4
    // seconds of real time.
    while (ended == 0 && frames < 20000) {
        // Checked before Step(), because the step in which the run ends also restores the system
        // setting.
        ASSERT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
        EXPECT_EQ(Alpha(), 1.0f);
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (_model->IsDownload()) sawProgress = sawProgress || Percentage() != "0%";
        ++frames;
    }
    // On a fast loopback host the whole run can end between two frames; its progress then shows at its end.
    sawProgress = sawProgress || Percentage() != "0%";
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
    EXPECT_EQ(clicks, 0) << "the overlay took the click";
    EXPECT_TRUE(sawProgress) << "the percentage followed the model while the run lasted";
    ASSERT_TRUE(RunUntil([&download] { return download.IsCompleted(); }));
    EXPECT_EQ(Percentage(), "100%") << "a failed run still ends at 100 %";
    EXPECT_EQ(Alpha(), 0.0f);
    // The same press and release as before now reach the button, which shows that the earlier zero
    // came from the overlay and not from a misplaced click.
    InjectPress();
    Step();
    InjectRelease();
    Step();
    EXPECT_EQ(clicks, 1) << "hidden, it lets the click through";
}

TEST_F(DownloadScenePresenterTest, EachChangeToOfflineCancelsTheModelsSourceAndChangesNothingOnScreen) {
    _view->Refresh(Param(0.3f, true, 1, 3));
    EXPECT_EQ(_model->CancelRequests(), 0);
    using Engine::NetworkReachability;
    const NetworkReachability sequence[] = {NetworkReachability::NotReachable, NetworkReachability::NotReachable,
                                            NetworkReachability::ReachableViaCarrierDataNetwork,
                                            NetworkReachability::ReachableViaLocalAreaNetwork,
                                            NetworkReachability::NotReachable};
    // Running totals after each frame: the first loss of network gives 1, the repeated offline
    // state and the two reachable states add nothing, and the second loss gives 2.
    const int cancels[] = {1, 1, 1, 1, 2};
    for (std::size_t i = 0; i < std::size(sequence); ++i) {
        Engine::Application::SetInternetReachability(sequence[i]);
        Step();
        EXPECT_EQ(_model->CancelRequests(), cancels[i]) << i;
    }
    EXPECT_TRUE(_model->CancellationSource().IsCancellationRequested());
    EXPECT_EQ(Percentage(), "30%");
    EXPECT_EQ(Counts(), "0001/0003");
    EXPECT_EQ(Alpha(), 1.0f);
}

}  // namespace
