#pragma once
// The tutorial's overlay: a canvas group over the whole overlay (shown or hidden at once, blocking touches or
// letting them through), a button covering the screen with its own canvas group, the tap-area image and the
// speech balloon.

#include <memory>

#include "app/common/ui/CommonButton.h"
#include "app/home/tutorial/TutorialDescriptionView.h"
#include "framework/ViewBase.h"
#include "platform/engine/Canvas.h"
#include "platform/rx/Observable.h"

class TutorialViewParameter {
public:
    bool IsActive = false;
    bool IsTapAreaActive = false;
    bool BlocksRaycasts = false;
    std::shared_ptr<::TutorialDescriptionViewParameter> TutorialDescriptionViewParameter;
};

class TutorialView : public Orvane::ViewBase<TutorialViewParameter> {
public:
    using Orvane::ViewBase<TutorialViewParameter>::Refresh;
    // Alpha 1 when active and 0 when not, at once; raycast blocking as given; when active the tap-area image
    // shows exactly when asked and the balloon is refreshed.
    void Refresh(std::shared_ptr<TutorialViewParameter> param) override;
    // Refreshes only (no caller).
    void Initialize(std::shared_ptr<TutorialViewParameter> param) { Refresh(std::move(param)); }
    // The screen button's clicks (no caller).
    Rx::Observable<Rx::Unit> OnScreenButtonClickAsObservable() { return _screenButton->OnClickAsObservable(); }

    Engine::Ref<Engine::CanvasGroup> ScreenButtonCanvasGroup() const { return _screenButtonCanvasGroup; }

    // Authored by the template builder.
    Engine::Ref<Engine::CanvasGroup> _tutorialCanvasGroup;
    Engine::Ref<TutorialDescriptionView> _tutorialDescriptionView;
    Engine::Ref<CommonButton> _screenButton;
    Engine::Ref<Engine::CanvasGroup> _screenButtonCanvasGroup;
    Engine::Ref<Engine::GameObject> _tapAreaObj;
};
