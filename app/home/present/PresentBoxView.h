#pragma once
// The present box: a common dialog with two tab buttons (waiting, received), the count and attention texts, the
// scrolling list of rows (PresentPanelView), the empty-list note of each tab, and the common dialog's two
// buttons: button A closes the box (it is the close button as well: one press closes it once), button B
// receives every waiting entry. The back area never closes it. The template "Prefabs/Dialog/PresentBoxDialog"
// builds it; its canvas sorts below the standard dialogs, so that the reward dialog and the call queue's error
// dialog show above it.

#include <functional>
#include <memory>
#include <optional>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/CommonDialogView.h"
#include "app/common/ui/InfiniteScrollView.h"
#include "app/home/present/PresentBoxViewParameter.h"
#include "app/home/present/PresentPanelView.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"

class PresentBoxView : public CommonDialogView {
public:
    using CommonDialogView::Open;
    using ScrollView = Orvane::InfiniteScrollViewOf<PresentPanelViewParameter>;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/PresentBoxDialog";
    static constexpr int SortingOrder = 250;
    static constexpr float Width = 960, Height = 1500;
    // The template's builder (the row template is made from its own template, PresentPanelView::TemplatePath).
    static void Build(Engine::GameObject& root);

    Rx::Observable<Rx::Unit> OnClickClosingButton() { return _closingButton->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnClickBulkReceivingButton() { return _bulkReceivingButton->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnClickUnreceivedButton() { return _unreceivedButton->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnClickReceivingHistoryButton() { return _receivingHistoryButton->OnClickAsObservable(); }
    // Told of every row object the scroll list makes; set before the first filling.
    void SetOnInstantiateItem(std::function<void(Engine::GameObject&)> hook) {
        if (_presentScrollView) _presentScrollView->OnInstantiateItem = std::move(hook);
    }
    // The record last shown (none before the first filling).
    const std::shared_ptr<PresentBoxViewParameter>& Shown() const { return _shown; }

    // The common step (back-area close off), the box's size and title, the count and attention texts, the bulk
    // button (enabled with the pink look while there is a row, else disabled with the black one), the empty-list
    // note of the tab, the tabs' looks and the rows. Opening, or a change of tab, shows the list from its top.
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;

    // Authored by the template builder.
    Engine::Ref<CommonButton> _unreceivedButton, _receivingHistoryButton;
    Engine::Ref<CommonButton> _closingButton;        // button A
    Engine::Ref<CommonButton> _bulkReceivingButton;  // button B
    Engine::Ref<Engine::UI::Text> _attentionText, _countText;
    Engine::Ref<ScrollView> _presentScrollView;
    Engine::Ref<Engine::UI::ScrollRect> _presentScrollRect;
    Engine::Ref<Engine::UI::Text> _txtNonContentsU, _txtNonContentsR;

private:
    static void PaintTab(const Engine::Ref<CommonButton>& tab, bool shown, int shape);

    std::shared_ptr<PresentBoxViewParameter> _shown;
};
