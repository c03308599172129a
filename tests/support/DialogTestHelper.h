#pragma once
// Answers dialogs in headless tests: finds the top-most open dialog view of a type and presses its button of a
// chosen kind through the button itself (the same path as a tap), so the opener's callback or the presenter's
// close runs as in the game.
//
//   TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision);

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/DialogViewBase.h"
#include "platform/engine/Find.h"

namespace TestSupport {

class DialogTestHelper {
public:
    // The open (active) views whose type is exactly TView, the top-most first (highest canvas sorting order,
    // then the one opened later in the object tree).
    template <class TView>
    static std::vector<Engine::Ref<TView>> OpenViews() {
        std::vector<Engine::Ref<TView>> out;
        for (auto& view : Engine::FindObjectsOfType<TView>())
            if (view && typeid(*view.Get()) == typeid(TView) && view->GetGameObject().ActiveInHierarchy()) out.push_back(view);
        SortTopMostFirst(out);
        return out;
    }
    template <class TView>
    static Engine::Ref<TView> TopView() {
        auto views = OpenViews<TView>();
        return views.empty() ? Engine::Ref<TView>() : views.front();
    }

    // Presses the first active, interactable button of that kind (and tag, for Other) on the view. False when
    // the view has none.
    static bool PressButton(Orvane::DialogViewBase& view, Orvane::DialogButtonType kind, const std::string& otherTag = "");

    // Presses the button on the top-most open TView; false when there is no open view or no such button.
    template <class TView>
    static bool Press(Orvane::DialogButtonType kind, const std::string& otherTag = "") {
        auto view = TopView<TView>();
        return view && PressButton(*view, kind, otherTag);
    }

private:
    template <class TView>
    static void SortTopMostFirst(std::vector<Engine::Ref<TView>>& views) {
        std::vector<Engine::Ref<Orvane::DialogViewBase>> base(views.begin(), views.end());
        SortBase(base);
        views.clear();
        for (auto& v : base) views.push_back(v.template As<TView>());
    }
    static void SortBase(std::vector<Engine::Ref<Orvane::DialogViewBase>>& views);
};

}  // namespace TestSupport
