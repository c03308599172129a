#pragma once
// The help page's presenter: opens the page of one master help row (title, text, optional picture) with a next
// or a close button, and reports each close by that button on OnHelpClose. The help list opens pages with action
// type 0; the tutorial opens its own pages and waits for their closes.

#include <cstdint>

#include "app/home/help/HelpDialogView.h"
#include "framework/DialogPresenter.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class HelpDialogPresenter : public Orvane::DialogPresenter {
public:
    // Action type 1: the page's button reads as a next-page button (pink "次へ"); any other: a close button
    // (blue "閉じる").
    static constexpr std::int32_t ActionNext = 1;
    static constexpr const char* LabelNext = "次へ";
    static constexpr const char* LabelClose = "閉じる";
    static constexpr int ColorPink = 0;
    static constexpr int ColorBlue = 1;

    // Opens the page of help row `helpId`, unless a page is open or being opened. A missing row is logged by the
    // master and shows the empty row. A picture that cannot be loaded is logged, and the page opens without one.
    Tasks::Task<void> OpenHelpDialog(std::int32_t helpId, std::int32_t actionType);
    // Once per close of a page by its button.
    Rx::Observable<Rx::Unit> OnHelpClose() const { return _subHelpClose; }
    // Does nothing.
    void BindEvents() {}

    // Set in the scene: the page view (also the presenter's prototype).
    Engine::Ref<HelpDialogView> _dialogView;

protected:
    void Initialize() override;

private:
    Rx::Subject<Rx::Unit> _subHelpClose;
    bool _isOpening = false;
};
