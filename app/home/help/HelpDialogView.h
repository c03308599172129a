#pragma once
// The help page dialog: the title, the page's text in a vertical scroll view (its box as high as the text needs,
// plus a margin), an optional picture and button A, whose label and colour the opener chooses. Nothing else of
// the common record is applied, so the page closes only by its button.

#include <memory>

#include "app/common/ui/CommonDialogView.h"

class HelpDialogView : public CommonDialogView {
public:
    // Space under the page's text, in layout units.
    static constexpr float TextMargin = 20;

    // Does nothing.
    void Initialize() {}

    // Authored by the template builder.
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    Engine::Ref<Engine::UI::Text> _txtHelp;
    Engine::Ref<Engine::UI::Image> _imgHelp;

protected:
    // Title; text and its height (preferred height + TextMargin); picture shown exactly when given; button A's
    // colour type and label.
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;
};
