#pragma once
// One button of the home screen's bottom bar: the tab it opens and its two looks. Selected, it shows its
// background and its second icon with the light label; otherwise its first icon with the dark label. The
// background and the icons are optional.

#include <array>
#include <cstdint>

#include "app/common/ui/CommonButton.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"

class BottomBarButton final : public CommonButton {
public:
    // Whether the background is shown (false without a background).
    bool isSelected() const;
    Rx::Observable<std::int32_t> OnClickAndGetBtnId();
    void Select(bool isSelect);

    // Set in the scene.
    Engine::Ref<Engine::UI::Image> _imgBg;
    std::array<Engine::Ref<Engine::UI::Image>, 2> _imgIcons;
    std::int32_t _btnId = 0;
};
