// Pictures of the story list and the story player under the window backend's dummy video driver, saved as
// artefacts of the build (artifacts/story/) for a person to look at; nothing compares them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/story/list/StoryListView.h"
#include "app/story/play/StoryPlayModel.h"
#include "app/story/play/StoryPlayView.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/WindowShots.h"
#include "tests/app/story/StoryFixture.h"

namespace {

using namespace StoryTest;

class StoryScreenshotTest : public TestSupport::WindowShots<StoryFixture> {
protected:
    StoryScreenshotTest() : WindowShots("story") {}
};

TEST_F(StoryScreenshotTest, TheListAndThePlayerWithItsLog) {
    GoTo(Scene::StoryList);
    ASSERT_TRUE(WaitFor([] {
        auto view = Engine::FindObjectOfType<StoryListView>();
        if (!view || view->StoryItems().size() < 3 || !Revealed()) return false;
        for (const auto& item : view->StoryItems())
            if (item->_txtBtnLabel->GetText().empty()) return false;
        return true;
    }));
    Save("story_list.png");

    // The sample story 70001 from its built-in script: a line in the text box, then the log.
    PlayRecord().SelectStory = 70001;
    SceneManager::Instance()->ChangeScene(Scene::StoryPlay, true);
    ASSERT_TRUE(WaitFor([] {
        auto model = Engine::FindObjectOfType<StoryPlayModel>();
        return model && model->IsReadScript() && Revealed() && model->State().Value() == StoryPlayModel::PlayState::InputWait;
    }));
    auto model = Engine::FindObjectOfType<StoryPlayModel>();
    Save("story_play.png");
    for (int i = 0; i < 3; ++i) {
        model->Next();
        ASSERT_TRUE(WaitFor([&] { return model->State().Value() == StoryPlayModel::PlayState::InputWait; }));
    }
    Save("story_play_inner_voice.png");
    model->SetIsShowLog(true);
    Engine::FindObjectOfType<StoryPlayView>()->_objLog->SetActive(true);
    Step(2);
    Save("story_log.png");
}

}  // namespace
