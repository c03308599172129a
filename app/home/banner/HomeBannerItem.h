#pragma once
// One banner of the home screen's carousel: the master row it shows (id, action and its arguments, period) and
// its place in the carousel. Index counts the shown banners only; a banner's base offset is Index banner widths.

#include <cstdint>
#include <string>

#include "app/common/state/LmrConst.h"
#include "framework/ComponentBase.h"
#include "platform/core/DateTime.h"
#include "platform/engine/UiGraphics.h"

class HomeBannerItem final : public Orvane::ComponentBase {
public:
    float BaseOffset() const { return static_cast<float>(Index) * static_cast<float>(LmrConst::HomeBannerW); }

    std::int32_t Index = 0;
    std::int32_t BannerId = 0;
    std::int32_t ActionType = 0;
    std::string ArgS;
    std::int32_t ArgN = 0;
    Sys::DateTime StartAt;
    Sys::DateTime EndAt;
    float OffsetX = 0;

    // Authored in the template.
    Engine::Ref<Engine::UI::Image> _imgBanner;
};
