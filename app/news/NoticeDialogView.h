#pragma once
// The news dialog: a title, four tabs (all, events, updates, bugs) and a close button above two pages, the list
// of articles and the body of one article. The dialog belongs to its scene: its presenter opens and closes it
// itself, without a dialog presenter's pool. Opening shows the list page; a row's tap is reported as its news id.
// The template "Prefabs/Dialog/NoticeDialog" builds it; the dialog starts closed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/ToggleButton.h"
#include "app/news/NoticeDialogItem.h"
#include "app/news/NoticeDialogViewParameter.h"
#include "framework/DialogViewBase.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class NoticeDialogView : public Orvane::DialogViewBaseOf<NoticeDialogViewParameter> {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/NoticeDialog";
    // Above the scene's screens, below the standard dialogs (CommonDialogTemplates), so that an error dialog of a
    // read shows above it.
    static constexpr int SortingOrder = 150;
    static constexpr float RowSpacing = 12;
    // The template's builder (the row template is made from its own template, NoticeDialogItem::TemplatePath).
    static void Build(Engine::GameObject& root);

    using Orvane::DialogViewBaseOf<NoticeDialogViewParameter>::Open;

    // Keeps onClose for the next close, opens the dialog with the list record and shows the body page at once.
    void OpenDialogForceDisplayNotice(std::shared_ptr<NoticeDialogViewParameter> param, const std::string& newsBody,
                                      std::function<void()> onClose);
    // The body page with the text, scrolled to its top.
    void ShowNewsBody(const std::string& bodyText);

    Rx::Observable<Rx::Unit> OnClickBtnAll() { return _buttonTabAll->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnClickBtnEvent() { return _buttonTabEvent->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnClickBtnUpdate() { return _buttonTabUpdate->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnClickBtnBug() { return _buttonTabBug->OnClickAsObservable(); }
    // The news id of every tapped row.
    Rx::Observable<std::int32_t> OnClickContentBtn() const { return _buttonContentSubject; }

    bool IsOpen() const { return _canvas && _canvas->GetGameObject().ActiveSelf(); }
    bool IsBodyShown() const { return _rootContentsBody && _rootContentsBody->ActiveSelf(); }
    // The rows made so far, shown or hidden.
    const std::vector<Engine::Ref<NoticeDialogItem>>& Items() const { return _itemList; }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Text> _txtTitle;
    Engine::Ref<ToggleButton> _buttonTabAll, _buttonTabEvent, _buttonTabUpdate, _buttonTabBug;
    Engine::Ref<Engine::UI::Text> _txtBody;
    Engine::Ref<Engine::UI::Text> _noContentsText;
    Engine::Ref<CommonButton> _btnClose;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    Engine::Ref<Engine::RectTransform> _scrollContainer;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRectBody;
    Engine::Ref<Engine::GameObject> _rootContentsList;
    Engine::Ref<Engine::GameObject> _rootContentsBody;
    Engine::Ref<NoticeDialogItem> _originItem;

    // The list page of the record (a missing record shows no rows and the empty-list text as it stands): the
    // tabs' looks, the rows (made on demand from the row template and kept for reuse; the ones not needed are
    // hidden), the empty-list text, and the list scrolled to its top.
    void SetParameters(std::shared_ptr<NoticeDialogViewParameter> param) override;

protected:
    // First wake-up: binds the close button and closes the dialog.
    void Awake() override;

private:
    void OnClickClose();
    void ShowList(const NoticeDialogViewParameter* param);
    static void SizeContent(Engine::UI::ScrollRect& scroll, float height);

    Rx::Subject<std::int32_t> _buttonContentSubject;
    std::function<void()> _onCloseAction;
    std::vector<Engine::Ref<NoticeDialogItem>> _itemList;
    bool _isInitialized = false;
};
