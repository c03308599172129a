#pragma once
// The tutorial player. TutorialPlay runs the steps of a group over the caller's targets, one target per step in
// step order: every step first takes the touches from every active button with a canvas group and every active
// sprite touch area, gives them back to its own target, shows the overlay with its balloon and waits until the
// target is used (or, for a heart step, until the stock reaches the amount). The home screen makes the presenter
// from its template (TutorialSetup::TemplatePath) under a parent of its own, plays group 1001 and then calls
// TutorialEnd.
//
// Play ends after the group's last step even when the list is longer, and a step whose target lacks what it
// needs (a button, a sprite touch area with its collider, the help page's presenter) is logged and ends at once.
// However the play ends (the last step, the end of the list, an error, the presenter's destruction), the overlay
// is hidden and every active button and touch area is given its touches back. Ids of steps beyond a short list
// stay in the queue.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/home/tutorial/TutorialModel.h"
#include "app/home/tutorial/TutorialView.h"
#include "framework/PresenterBase.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"

class TutorialPresenter : public Orvane::PresenterBase {
public:
    // Plays group `id` over `objList` (one target per step, in step order); completes when the play has ended.
    Tasks::Task<void> TutorialPlay(std::int32_t id, std::vector<Engine::Ref<Engine::GameObject>> objList);
    // Tracks the tutorial-end event of the attribution service.
    void TutorialEnd();
    // Every active button with a canvas group gets raycast blocking `isActive`, every active sprite touch area's
    // collider gets enabled state `isActive`; buttons without a canvas group and inactive objects are left alone.
    static void TutorialButtonControl(bool isActive);
    // Waits until the current step has ended (see the header comment).
    Tasks::Task<void> Condition();
    std::shared_ptr<TutorialViewParameter> CreateTutorialViewParameter(bool isActive) const;
    std::shared_ptr<TutorialDescriptionViewParameter> CreateTutorialDescriptionViewParameter(bool isActive) const;

    // Set in the template.
    Engine::Ref<TutorialModel> _tutorialModel;
    Engine::Ref<TutorialView> _tutorialView;

protected:
    void Initialize() override;

private:
    // Attaches the current step's listener to its target; false (logged) when the target cannot serve the step.
    bool PrepareTarget(const TutorialConst::TutorialLogs& step, const Engine::Ref<Engine::GameObject>& target);
    void SetEnd();
};
