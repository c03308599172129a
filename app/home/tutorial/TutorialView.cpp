/*
 * Puts a parameter onto the overlay; an inactive or null one stops after the canvas group, so the
 * tap area and balloon keep their old state, unseen at alpha 0.
 */
#include "app/home/tutorial/TutorialView.h"

#include "platform/engine/GameObject.h"

void TutorialView::Refresh(std::shared_ptr<TutorialViewParameter> param) {
    ViewBase::Refresh(param);
    const bool active = param && param->IsActive;
    if (_tutorialCanvasGroup) {
        _tutorialCanvasGroup->SetAlpha(active ? 1.0f : 0.0f);  // a fade of no duration
        _tutorialCanvasGroup->SetBlocksRaycasts(param && param->BlocksRaycasts);
    }
    if (!active) return;
    if (_tapAreaObj) _tapAreaObj->SetActive(param->IsTapAreaActive);
    if (_tutorialDescriptionView) _tutorialDescriptionView->Refresh(param->TutorialDescriptionViewParameter);
}
