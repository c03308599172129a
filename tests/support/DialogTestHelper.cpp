/*
 * Puts dialog views in top-most order and presses a button found under a view. The header's Press
 * takes the front view of that order and hands it to PressButton.
 */
#include "tests/support/DialogTestHelper.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/UiControls.h"

namespace TestSupport {

namespace {
int SortingOrderOf(const Orvane::DialogViewBase& view) {
    auto canvas = view.DialogCanvas();
    return canvas ? canvas->SortingOrder() : 0;
}
}  // namespace

void DialogTestHelper::SortBase(std::vector<Engine::Ref<Orvane::DialogViewBase>>& views) {
    // FindObjectsOfType walks the tree in order: a stable sort keeps later objects after earlier ones.
    std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) {
        return SortingOrderOf(*a) < SortingOrderOf(*b);
    });
    // Reversing the ascending order also flips ties, which a descending stable sort would not: A,
    // B, C with orders 0, 5, 5 become C, B, A.
    std::reverse(views.begin(), views.end());
}

bool DialogTestHelper::PressButton(Orvane::DialogViewBase& view, Orvane::DialogButtonType kind,
                                   const std::string& otherTag) {
    for (auto& dialogButton : view.GetComponentsInChildren<Orvane::DialogButton>()) {
        if (!dialogButton || dialogButton->ButtonType() != kind) continue;
        if (kind == Orvane::DialogButtonType::Other && dialogButton->OtherButtonTag() != otherTag) continue;
        auto button = dialogButton->GetComponent<Engine::UI::Button>();
        // A hidden or disabled match is passed over, not treated as a failure, so a later button
        // of the same kind can still be pressed.
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        button->Press();
        return true;
    }
    return false;
}

}  // namespace TestSupport
