#pragma once
// The help list dialog: the master help rows as buttons in a scrolling column, the categories shown and their
// entries hidden until the category is clicked. Built once (Initialize, by its presenter at the scene's start) in
// the language of that moment; the open groups stay open between openings. An entry whose group has no category
// row is never shown.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/common/ui/CommonDialogView.h"
#include "app/home/help/HelpBtn.h"
#include "platform/engine/Resources.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class HelpListDialogView : public CommonDialogView {
public:
    // The id of each pressed entry.
    Rx::Observable<std::int32_t> OnOpenHelp() const { return _subOpenHelp; }
    // Makes one button per master help row, in table order, under the item parent.
    void Initialize();
    // Opens or closes every button of the group (its category and its entries), then waits one frame.
    Tasks::Task<void> OpenBtns(std::int32_t group, bool isOpen);

    const std::vector<Engine::Ref<HelpBtn>>& HelpButtons() const { return _lstHelpBtn; }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    Engine::Ref<Engine::RectTransform> _itemParent;
    std::shared_ptr<const Engine::Prefab> prefHelpCategoryBtn;
    std::shared_ptr<const Engine::Prefab> prefHelpSubBtn;

protected:
    // The body and the title only.
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;

private:
    // The item parent as high as its shown buttons.
    void FitContent();

    Rx::Subject<std::int32_t> _subOpenHelp;
    std::vector<Engine::Ref<HelpBtn>> _lstHelpBtn;
};
