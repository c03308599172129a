#include "app/common/ui/ScriptableUIColorSetting.h"

#include "platform/core/Debug.h"
#include "platform/engine/ColorUtility.h"

Engine::Color ScriptableUIColorSetting::GetColor(UIColorType type) const {
    switch (type) {
        case UIColorType::Pink: return ColorPink;
        case UIColorType::Red: return ColorRed;
        case UIColorType::Gray: return ColorGray;
        case UIColorType::Orange: return ColorOrange;
        case UIColorType::Brown: return ColorBrown;
        case UIColorType::Locked: return ColorLocked;
    }
    Sys::Debug::LogError("UIColorType not found");
    return Engine::Color::Black();
}

std::string ScriptableUIColorSetting::GetColorCood(UIColorType type) const {
    return Engine::ColorUtility::ToHtmlStringRGB(GetColor(type));
}
