/*
 * Fills the help page from the opener's record: title, measured text, scroll range, picture, then
 * button A, with the scroll put back to the top.
 */
#include "app/home/help/HelpDialogView.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

void HelpDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    if (!param) return;
    SetTitle(param->Title);
    if (_txtHelp) {
        _txtHelp->SetText(param->Body);
        Engine::Canvas::ForceUpdateCanvases();  // the box's width is final before the text is measured
        Engine::RectTransform& box = Engine::RectTransform::Require(_txtHelp->GetTransform());
        const float height = _txtHelp->PreferredHeight() + TextMargin;
        box.SetSizeDelta({box.SizeDelta().x, height});
        if (_scrollRect)
            if (auto content = _scrollRect->Content()) {
                // The content is at least as high as the viewport: text of 300 in a viewport of
                // 600 gives 600, text of 900 gives 900. Without a viewport the text's own height
                // is used.
                const float visible = _scrollRect->Viewport() ? _scrollRect->Viewport()->Height() : height;
                content->SetSizeDelta({content->SizeDelta().x, std::max(visible, height)});
            }
    }
    if (_scrollRect) {
        _scrollRect->StopMovement();
        // 1 is the top; without this a page could open where the previous one was left.
        _scrollRect->SetVerticalNormalizedPosition(1);
    }
    if (_imgHelp) {
        _imgHelp->GetGameObject().SetActive(param->SprBody != nullptr);
        if (param->SprBody) _imgHelp->SetSprite(param->SprBody);
    }
    SetBtnAColorType(param->BtnColorTypeA);
    SetBtnLabelA(param->BtnLabelA);
}
