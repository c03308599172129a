/*
 * Puts one parameter object onto the balloon; a null or inactive one only hides it, and its old
 * text, position and arrows stay until the next active refresh.
 */
#include "app/home/tutorial/TutorialDescriptionView.h"

#include "app/common/ext/TransformExtension.h"
#include "platform/engine/GameObject.h"

void TutorialDescriptionView::Refresh(std::shared_ptr<TutorialDescriptionViewParameter> param) {
    ViewBase::Refresh(param);
    const bool active = param && param->IsActive;
    if (_tutorialDescriptionRectTransform) _tutorialDescriptionRectTransform->GetGameObject().SetActive(active);
    if (!active) return;
    if (_tutorialDescription) _tutorialDescription->SetText(param->DescriptionString);
    if (_tutorialDescriptionRectTransform) _tutorialDescriptionRectTransform->SetAnchoredPosition({0, param->BalloonPosY});
    if (_topArrow) _topArrow->SetActive(param->IsTopPosArrow);
    if (_bottomArrow) _bottomArrow->SetActive(!param->IsTopPosArrow);
    const Engine::Ref<Engine::GameObject>& shown = param->IsTopPosArrow ? _topArrow : _bottomArrow;
    // Only the visible arrow is moved; the hidden one may keep an old x, because the refresh that
    // shows it also places it.
    if (shown) TransformExtension::SetLocalPositionX(shown->GetTransform(), param->ArrowPosX);
}
