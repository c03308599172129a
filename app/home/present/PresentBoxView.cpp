/*
 * Builds the present box's template and paints records into it. Build lays the parts out on the
 * template's root and stores them in the view's fields; SetParameters later writes one record at a
 * time through those fields. The record last painted is kept in _shown, and comparing it with the
 * next one decides whether the list keeps its scroll position. The rows themselves are left to the
 * scroll list, which gets the record's row list on every filling.
 */
#include "app/home/present/PresentBoxView.h"

#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "platform/core/Exception.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;

// On the box's background (960 x 1500): the title strip (the common layout's), the two tabs under it, the count
// line, the list, the attention line and the common layout's button row at the foot.
constexpr float TabTop = 110, TabHeight = 84, TabWidth = 300, TabGap = 4;
// Each offset builds on the one before: the count line starts at 110 + 84 + 12 = 206 and the list
// at 206 + 44 + 10 = 260. From the foot the list ends at 146 + 44 + 10 = 200, which leaves it 1500
// - 260 - 200 = 1040 high.
constexpr float LineHeight = 44, CountTop = TabTop + TabHeight + 12, ListTop = CountTop + LineHeight + 10;
constexpr float AttentionBottom = 146, ListBottom = AttentionBottom + LineHeight + 10;
constexpr float SideInset = 30, RowSpace = 12;
constexpr float ListHeight = PresentBoxView::Height - ListTop - ListBottom;
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color TabBarColor = Color::FromBytes(255, 228, 236);

Engine::Ref<CommonButton> MakeTab(UI::Parent parent, const std::string& name, const std::string& label, float x) {
    auto image = UI::MakeImage(parent, name, UI::Place::Center(TabWidth, TabHeight, x, 0));
    UI::MakeText(image, "Text", UI::Place::Fill(), label, 30, TextColor);
    return image->GetGameObject().AddComponent<CommonButton>();
}

}  // namespace

void PresentBoxView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<PresentBoxView>();
    // This has to run first: the canvas, both buttons and the background used below are read from
    // fields of the common dialog.
    CommonDialogTemplates::BuildCommonLayout(root, *view);
    if (view->_canvas) view->_canvas->SetSortingOrder(SortingOrder);
    view->_closingButton = view->_btnA;
    view->_bulkReceivingButton = view->_btnB;
    const Engine::Ref<Engine::RectTransform> background = view->_rctBackground;

    // The tabs on a tinted strip, so that the white tab stands out from the box's white background.
    auto tabs = UI::MakeImage(background, "Tabs", UI::Place::Top(TabHeight, SideInset).At(0, -TabTop), TabBarColor);
    tabs->SetRaycastTarget(false);
    // The centres lie at -152 and +152, so two tabs 300 wide leave a gap of 4 between them.
    view->_unreceivedButton = MakeTab(tabs, "TabUnreceived", "受け取り待ち", -(TabWidth + TabGap) / 2);
    view->_receivingHistoryButton = MakeTab(tabs, "TabReceivingHistory", "受け取り履歴", (TabWidth + TabGap) / 2);

    view->_countText = UI::MakeText(background, "Count", UI::Place::Top(LineHeight, SideInset).At(0, -CountTop), "", 26,
                                    TextColor, UI::TextAnchor::MiddleRight);
    view->_attentionText = UI::MakeText(background, "Attention", UI::Place::Bottom(LineHeight, SideInset).At(0, AttentionBottom),
                                        "", 24, TextColor);

    const UI::Place listArea = UI::Place::Stretch(SideInset, ListBottom, SideInset, ListTop);
    view->_presentScrollRect = UI::MakeScrollView(background, "PresentScroll", listArea, {0, 0});
    view->_presentScrollRect->SetHorizontal(false);
    auto list = view->_presentScrollRect->GetGameObject().AddComponent<ScrollView>();
    list->_scrollRect = view->_presentScrollRect;
    list->_space = RowSpace;
    // Row objects are reused, so only enough to cover the visible area are asked for: 1040 / (170
    // + 12) is 5.7, cut to 5, plus 2 for the rows partly visible at the edges while scrolling. A
    // change to the row height or the spacing carries through here.
    list->_instantateItemCount = static_cast<int>(ListHeight / (PresentPanelView::Height + RowSpace)) + 2;
    auto row = Engine::Resources::LoadTemplate(PresentPanelView::TemplatePath);
    if (!row) throw Sys::InvalidOperationException("the present box's row template is not registered");
    // The prototype is placed under the scroll content, and the list gets its rectangle as the
    // pattern for its rows.
    Engine::Ref<Engine::GameObject> prototype = Engine::Instantiate(row, &view->_presentScrollRect->Content()->GetGameObject());
    list->_itemPrototype = prototype->GetComponent<Engine::RectTransform>();
    view->_presentScrollView = list;

    view->_txtNonContentsU = UI::MakeText(background, "NonContentsU", listArea, "受け取れるプレゼントはありません", 30, TextColor);
    view->_txtNonContentsR = UI::MakeText(background, "NonContentsR", listArea, "受け取り履歴はありません", 30, TextColor);
    view->_txtNonContentsU->SetRaycastTarget(false);
    view->_txtNonContentsR->SetRaycastTarget(false);
    // Both notes start hidden; SetParameters shows at most one of them, and only for a tab without
    // rows.
    view->_txtNonContentsU->GetGameObject().SetActive(false);
    view->_txtNonContentsR->GetGameObject().SetActive(false);
}

void PresentBoxView::SetParameters(std::shared_ptr<CommonDialogParameter> param) {
    if (!param) return;
    // Written before the common step, which takes the same record, so whatever the caller had set
    // here is overridden in the caller's own object.
    param->UseBackAreaClose = false;
    CommonDialogView::SetParameters(param);
    SetScreenSize(Width, Height);
    SetTitle(param->Title);
    auto box = std::dynamic_pointer_cast<PresentBoxViewParameter>(param);
    // A record of another type still opens the box: its title is used, while the tab, texts and
    // rows come from an empty default record, which means the waiting tab without rows.
    if (!box) box = std::make_shared<PresentBoxViewParameter>();
    // Must be worked out before _shown is replaced, or the tab would be compared with itself. A
    // refill of the same tab while the box is open, as after a receipt, gives false and keeps the
    // player's scroll position.
    const bool restart = !IsOpen() || !_shown || _shown->PresentBoxType != box->PresentBoxType;
    _shown = box;

    if (_attentionText) _attentionText->SetText(box->AttentionText);
    if (_countText) _countText->SetText(box->CountText);
    const bool hasRows = !box->PresentPanelViewList.empty();
    if (_bulkReceivingButton) {
        _bulkReceivingButton->SetEnabled(hasRows);
        SetBtnBColorType(hasRows ? LmrConst::BtnTypePink : LmrConst::BtnTypeBlack);
    }
    const bool unreceived = box->PresentBoxType == PresentBoxType::Unreceived;
    if (_txtNonContentsU) _txtNonContentsU->GetGameObject().SetActive(!hasRows && unreceived);
    if (_txtNonContentsR) _txtNonContentsR->GetGameObject().SetActive(!hasRows && !unreceived);
    PaintTab(_unreceivedButton, unreceived, static_cast<int>(LmrConst::TabSpriteType::L));
    PaintTab(_receivingHistoryButton, !unreceived, static_cast<int>(LmrConst::TabSpriteType::R));

    if (restart && _presentScrollRect) {
        // Movement left over from the earlier scroll is stopped first, as it could carry the list
        // away from the top again; 1 is the top in normalized scroll coordinates.
        _presentScrollRect->StopMovement();
        _presentScrollRect->SetVerticalNormalizedPosition(1);
    }
    if (_presentScrollView)
        _presentScrollView->Refresh(std::make_shared<ScrollView::Records>(box->PresentPanelViewList));
}

void PresentBoxView::PaintTab(const Engine::Ref<CommonButton>& tab, bool shown, int shape) {
    if (!tab) return;
    // The shown tab: the pink tab picture and the light label; the other: the white picture and the normal label.
    if (auto sprites = SpriteManager::Instance())
        if (auto image = tab->BaseImg()) image->SetSprite(sprites->GetTabSprite(shown ? 0 : 2, shape));
    if (auto text = tab->BaseTxt()) text->SetColor(shown ? LmrConst::ColorFontEnable : LmrConst::ColorFontNormal);
}
