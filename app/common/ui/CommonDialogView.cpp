/*
 * Applies a dialog record to the widgets of one view and handles its presses, opening and closing.
 * Awake binds the presses once. SetParameters then spreads a record over the small setters and
 * keeps the back-area flag and the close sound, which the outside-press handler and PlayClose read
 * later, so both follow the record applied last. The scroll variant runs the same steps first and
 * then fits its content to the text.
 */
#include "app/common/ui/CommonDialogView.h"

#include <algorithm>

#include "app/common/services/SpriteManager.h"
#include "platform/engine/GameObject.h"

using Engine::Ref;

void CommonDialogView::Awake() {
    DialogViewBaseOf<CommonDialogParameter>::Awake();
    // A second pass would subscribe the handlers again, and one press would then be reported
    // twice.
    if (IsInitialized) return;
    Ref<CommonDialogView> self(this);
    if (_btnA) {
        _btnA->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->OnClickDialogButton(self->_btnPramA);
            })
            .AddTo(this);
    }
    if (_btnB) {
        _btnB->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->OnClickDialogButton(self->_btnPramB);
            })
            .AddTo(this);
    }
    if (_btnOutArea) {
        // The back area gets no click sound of its own; the sound of closing comes from PlayClose.
        _btnOutArea->ClickSe.clear();
        _btnOutArea->OnPointerDownAsObservable()
            .Subscribe([self](const PointerEventPtr&) {
                if (!self || !self->_useBackAreaClose) return;
                // A visible button B blocks the outside press even when the record asks for it:
                // with UseBackAreaClose and IsUseBtnB both true, the press does nothing.
                if (self->_btnB && self->_btnB->GetGameObject().ActiveSelf()) return;
                self->Close();
            })
            .AddTo(this);
    }
    IsInitialized = true;
}

void CommonDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    // A null record leaves the whole previous state in place, including the kept flag and close
    // sound.
    if (!param) return;
    SetDialogSize(param->Size);
    SetBody(param->Body);
    SetTitle(param->Title);
    if (_btnA) _btnA->GetGameObject().SetActive(param->IsUseBtnA);
    if (_btnB) _btnB->GetGameObject().SetActive(param->IsUseBtnB);
    SetBtnLabelA(param->BtnLabelA);
    SetBtnLabelB(param->BtnLabelB);
    // Zero means no change, not order 0: after a record with 500, one with 0 still shows at 500.
    if (param->SortOrder > 0 && _canvas) _canvas->SetSortingOrder(param->SortOrder);
    if (_imgBody) {
        // Hiding the image when there is no sprite keeps the picture of an earlier record from
        // showing; that sprite stays assigned to the hidden image.
        _imgBody->GetGameObject().SetActive(param->SprBody != nullptr);
        if (param->SprBody) _imgBody->SetSprite(param->SprBody);
    }
    SetBtnAColorType(param->BtnColorTypeA);
    SetBtnBColorType(param->BtnColorTypeB);
    _useBackAreaClose = param->UseBackAreaClose;
    _closeSeName = param->CloseSeName;
}

void CommonDialogView::SetTitle(const std::string& title) {
    if (!_title) return;
    _title->GetGameObject().SetActive(!title.empty());
    _title->SetText(title);
}

void CommonDialogView::SetBody(const std::string& body) {
    if (_body) _body->SetText(body);  // text layout is computed at every query: nothing to mark
}

void CommonDialogView::SetBtnLabelA(const std::string& label) {
    if (!_btnA) return;
    if (auto text = _btnA->BaseTxt()) text->SetText(label);
}

void CommonDialogView::SetBtnLabelB(const std::string& label) {
    if (!_btnB) return;
    if (auto text = _btnB->BaseTxt()) text->SetText(label);
}

void CommonDialogView::SetDialogSize(LmrConst::DialogSize size) {
    switch (size) {
        case LmrConst::DialogSize::S:
            SetScreenSize(LmrConst::DialogSizeS.x, LmrConst::DialogSizeS.y);
            break;
        case LmrConst::DialogSize::M:
            SetScreenSize(LmrConst::DialogSizeM.x, LmrConst::DialogSizeM.y);
            break;
        case LmrConst::DialogSize::L:
            SetScreenSize(LmrConst::DialogSizeL.x, LmrConst::DialogSizeL.y);
            break;
    }
}

void CommonDialogView::SetScreenSize(float width, float height) {
    if (_rctBackground) _rctBackground->SetSizeDelta({width, height});
}

void CommonDialogView::SetBtnColorType(const Ref<CommonButton>& button, int colorType) {
    if (colorType == LmrConst::BtnTypeOriginal || !button) return;
    auto sprites = SpriteManager::Instance();
    if (!sprites) return;  // the missing sprite service is logged; the button keeps its look
    // The picture first, so that a type outside the button pictures changes nothing. Types past the label
    // colour table (the locked looks) keep the label's colour.
    Engine::SpritePtr sprite = sprites->GetBtnSprite(colorType);
    if (auto image = button->BaseImg()) image->SetSprite(sprite);
    if (auto color = LmrConst::BtnTypeTextColorOf(colorType))
        if (auto text = button->BaseTxt()) text->SetColor(*color);
}

void CommonDialogView::SetBtnAColorType(int colorType) { SetBtnColorType(_btnA, colorType); }
void CommonDialogView::SetBtnBColorType(int colorType) { SetBtnColorType(_btnB, colorType); }

void CommonDialogView::PlayOpen() {
    DialogViewBaseOf<CommonDialogParameter>::PlayOpen();
    _isOpen = true;
    Engine::Canvas::ForceUpdateCanvases();  // open at the final size
}

// The sound goes first, and the flag drops last, so IsOpen still answers true while the base class
// runs its part of the close.
void CommonDialogView::PlayClose() {
    if (!_closeSeName.empty()) UiSoundStandIn::PlaySe(_closeSeName);
    DialogViewBaseOf<CommonDialogParameter>::PlayClose();
    _isOpen = false;
}

void ScrollDialogView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    // The base goes first because the measuring below needs the new text and the new background
    // size.
    CommonDialogView::SetParameters(param);
    if (!param || !_scrollRect || !_body) return;
    auto content = _scrollRect->Content();
    if (!content) return;
    // The content as high as the wrapped text, at least as high as the visible area.
    Engine::Canvas::ForceUpdateCanvases();
    // Without a viewport, the scroll view's own height counts as the visible area.
    const float visible = _scrollRect->Viewport() ? _scrollRect->Viewport()->Height()
                                                  : Engine::RectTransform::Require(_scrollRect->GetTransform()).Height();
    // With 300 visible, a text of 750 gives 750 and scrolls, while a text of 120 gives 300 and
    // just fills the area.
    const float height = std::max(visible, _body->PreferredHeight());
    content->SetSizeDelta({content->SizeDelta().x, height});
    // Stops movement left over from earlier scrolling, so that it cannot carry the text away from
    // the top, which is position 1.
    _scrollRect->StopMovement();
    _scrollRect->SetVerticalNormalizedPosition(1);
}
