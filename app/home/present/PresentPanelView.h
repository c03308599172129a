#pragma once
// One row of the present box: the item's icon, its name with the count, the reason, the deadline or receipt
// time, and on the waiting tab a receive button that reports the row's entry id. The scroll list of the box
// makes its rows from the template "Prefabs/Dialog/PresentPanel" and refills them as it scrolls.
//
// Filling loads the icon first and paints the row once it has arrived; a row refilled before an earlier load
// ended is painted by its latest record only, and a row that has gone paints nothing.

#include <cstdint>
#include <memory>

#include "app/common/ui/CommonButton.h"
#include "app/home/present/PresentPanelViewParameter.h"
#include "framework/ViewBase.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class PresentPanelView : public Orvane::ViewBase<PresentPanelViewParameter> {
public:
    using Orvane::ViewBase<PresentPanelViewParameter>::Refresh;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/PresentPanel";
    static constexpr float Height = 170;
    // The template's builder (the row stretches over the list's width).
    static void Build(Engine::GameObject& root);

    void Refresh(std::shared_ptr<PresentPanelViewParameter> param) override;
    // The entry id the row shows (taken once the row is painted).
    std::int32_t PresentId() const { return _presentId; }
    // The row's entry id at every press of its receive button.
    Rx::Observable<std::int32_t> OnClickReceivingButton() const { return _receivingSubject; }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Image> _iconImage;
    Engine::Ref<Engine::UI::Text> _nameText, _descriptionText, _timeLabel, _timeText;
    Engine::Ref<CommonButton> _receivingButton;

protected:
    // Binds the receive button once.
    void Awake() override;

private:
    Tasks::Task<void> Fill(std::shared_ptr<PresentPanelViewParameter> param, std::uint64_t fill);

    Rx::Subject<std::int32_t> _receivingSubject;
    std::int32_t _presentId = 0;
    std::uint64_t _fills = 0;
    bool _isInitialized = false;
};
