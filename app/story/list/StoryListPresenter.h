#pragma once
// The story list scene's presenter: it registers the scene, starts the list's load, adds a row per story sent,
// reveals the scene once the list is complete, goes back to the home screen on the back button and opens an
// approved story in the story player (the play record's SelectStory, not saved here). A load that fails sends no
// rows; when the error dialog leaves the player on this scene, the scene is revealed empty so that the back
// button can be reached.

#include <cstdint>

#include "app/story/list/StoryListModel.h"
#include "app/story/list/StoryListView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class StoryListPresenter final : public Orvane::PresenterBase {
public:
    // Authored by the scene builder.
    Engine::Ref<StoryListModel> _model;
    Engine::Ref<StoryListView> _view;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> Load();
    Tasks::Task<void> OpenStory(std::int32_t storyId);
};
