#pragma once
// The story player scene's presenter: it registers the scene, binds the model to the view and the view to the
// model, starts the play of the play record's SelectStory and reveals the scene once the script is read. When the
// play ends it removes the log rows and leaves, with a fade, for the home screen when the scene before this one
// was the title, else for the story list. A play that cannot start (no script) is revealed and ended at once,
// without a report.

#include "app/story/play/StoryPlayModel.h"
#include "app/story/play/StoryPlayView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class StoryPlayPresenter final : public Orvane::PresenterBase {
public:
    // Authored by the scene builder.
    Engine::Ref<StoryPlayModel> _model;
    Engine::Ref<StoryPlayView> _view;

protected:
    void Initialize() override;

private:
    void BindModelToView();
    void BindViewToModel();
    Tasks::Task<void> StartPlay();
    // The scene change waits for a change still under way (the scene's own arrival), which would drop it.
    Tasks::Task<void> Leave();
};
