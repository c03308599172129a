/*
 * Builds the dialog's widgets once and fills them for each record. Build lays the single and the
 * bulk layout over the same body area and stores their widgets on the view. SetParameters then
 * activates one of them, writes its texts and picks its change line. The bulk path ends in
 * SizeBulkLines, which fits the scrolled content to the text just written.
 */
#include "app/common/ui/ReceivingView.h"

#include <algorithm>

#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// Both layouts fill the common layout's body area (630 x 298 on the small background): the single layout has the
// icon at its top, the line under it and the change line at its foot; the bulk layout has the lines (in a
// vertical scroll view), the supplement and the change line.
constexpr float IconSize = 140, IconGap = 8;
// These heights are reserved at the foot whether or not the lines there are shown, so the texts
// above keep their place when the change line is hidden.
constexpr float ChangeHeight = 48, SupplementHeight = 44;
constexpr int ContentFontSize = 30, LinesFontSize = 28, NoteFontSize = 24;
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color ChangeColor = LmrConst::ColorFontAzuki;

}  // namespace

void ReceivingView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<ReceivingView>();
    // The common layout must come first: the background read on the next line is the parent of
    // both layouts.
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    const Engine::Ref<Engine::RectTransform> background = view->_rctBackground;

    auto single = UI::MakeRect(background, "SingleRoot", CommonDialogTemplates::BodyPlace());
    view->_singleRootObj = single->GameObjectRef();
    view->_iconImage = UI::MakeImage(single, "Icon", UI::Place::Anchored({0.5f, 1}, IconSize, IconSize));
    view->_iconImage->SetRaycastTarget(false);
    // The line gets what the icon and the change line leave: 298 - (140 + 8) - 48 = 102 high.
    view->_singleReceivingContentText = UI::MakeText(
        single, "ReceivingContent", UI::Place::Stretch(0, ChangeHeight, 0, IconSize + IconGap), "", ContentFontSize, TextColor);
    view->_txtReceiveOverO = UI::MakeText(single, "ReceiveOver", UI::Place::Bottom(ChangeHeight), "", NoteFontSize, ChangeColor);
    view->_txtReceiveOverO->GetGameObject().SetActive(false);

    auto bulk = UI::MakeRect(background, "MultiplRoot", CommonDialogTemplates::BodyPlace());
    view->_multiplRootObj = bulk->GameObjectRef();
    // The visible part of the lines is 298 - 44 - 48 = 206 high.
    view->_multiplScrollRect =
        UI::MakeScrollView(bulk, "Lines", UI::Place::Stretch(0, SupplementHeight + ChangeHeight, 0, 0), {0, 0});
    view->_multiplScrollRect->SetHorizontal(false);
    view->_multiplRereceivingContentText = UI::MakeText(view->_multiplScrollRect->Content(), "ReceivingContent",
                                                        UI::Place::Fill(), "", LinesFontSize, TextColor);
    // Raised by ChangeHeight so that it stands on top of the change line instead of covering it.
    view->_supplementText = UI::MakeText(bulk, "Supplement", UI::Place::Bottom(SupplementHeight).At(0, ChangeHeight), "",
                                         NoteFontSize, TextColor);
    view->_txtReceiveOverM = UI::MakeText(bulk, "ReceiveOver", UI::Place::Bottom(ChangeHeight), "", NoteFontSize, ChangeColor);
    view->_txtReceiveOverM->GetGameObject().SetActive(false);
    // Leaves the single layout active, which matches IsBulkReceiving being false by default.
    bulk->GetGameObject().SetActive(false);
}

void ReceivingView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    CommonDialogView::SetParameters(param);
    // A null record still goes through the common step, but this view's own widgets keep their
    // state.
    if (!param) return;
    SetTitle(param->Title);
    const ReceivingViewParameter plain;
    const auto receiving = std::dynamic_pointer_cast<ReceivingViewParameter>(param);
    // A reference to one of the two locals above, not a copy; both have to live until the end of
    // the method.
    const ReceivingViewParameter& shown = receiving ? *receiving : plain;

    if (_iconImage) _iconImage->SetSprite(shown.IconSprite);
    const bool bulk = shown.IsBulkReceiving;
    // Both roots are set on every call, so a view filled again with the other kind of record
    // changes layout.
    if (_singleRootObj) _singleRootObj->SetActive(!bulk);
    if (_multiplRootObj) _multiplRootObj->SetActive(bulk);

    Engine::Ref<Engine::UI::Text> change;
    if (bulk) {
        if (_multiplRereceivingContentText) _multiplRereceivingContentText->SetText(shown.ReceivingContentText.Value());
        if (_supplementText) _supplementText->SetText(shown.SupplementText.Value());
        change = _txtReceiveOverM;
        // Runs only after the bulk root is active and its text is set, because it measures both.
        SizeBulkLines();
    } else {
        if (_singleReceivingContentText) _singleReceivingContentText->SetText(shown.ReceivingContentText.Value());
        change = _txtReceiveOverO;
    }
    // Stays null when the chosen layout has no such widget.
    if (change) {
        change->GetGameObject().SetActive(!shown.ChangePointText.IsNullOrEmpty());
        change->SetText(shown.ChangePointText.Value());
    }
}

void ReceivingView::SizeBulkLines() {
    if (!_multiplScrollRect || !_multiplRereceivingContentText) return;
    auto content = _multiplScrollRect->Content();
    if (!content) return;
    // The content as high as the wrapped lines, at least as high as the visible area (where short lines sit in
    // its middle), scrolled to the first line.
    Engine::Canvas::ForceUpdateCanvases();
    // Without a viewport the scroll view's own rectangle counts as the visible area.
    const auto viewport = _multiplScrollRect->Viewport();
    const float visible =
        viewport ? viewport->Height() : Engine::RectTransform::Require(_multiplScrollRect->GetTransform()).Height();
    // With 206 visible, text 150 high gives 206 and text 500 high gives 500; the width is kept.
    content->SetSizeDelta({content->SizeDelta().x, std::max(visible, _multiplRereceivingContentText->PreferredHeight())});
    // Speed left over from an earlier scroll would otherwise carry the list away from its first
    // line.
    _multiplScrollRect->StopMovement();
    _multiplScrollRect->SetVerticalNormalizedPosition(1);
}
