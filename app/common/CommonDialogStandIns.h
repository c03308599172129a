#pragma once
// Stand-ins for what the common buttons and dialogs take from services that other parts of the app own: the
// dialog sizes and button label colours of the app constants, the button sound effect and the button pictures.
// Each keeps the values and the contract the real service has; replace the calls with LmrConst, SoundConst /
// SoundManager::PlaySe and SpriteManager::GetBtnSprite as those land.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

// The app constants the common dialog reads (in the app they are LmrConst members).
struct CommonDialogLmrConst {
    enum class DialogSize { S = 1, M = 2, L = 3 };
    static constexpr Engine::Vector2 DialogSizeS{718.0f, 558.0f};
    static constexpr Engine::Vector2 DialogSizeM{718.0f, 794.0f};
    static constexpr Engine::Vector2 DialogSizeL{718.0f, 1226.0f};

    static constexpr int BtnTypeOriginal = -1;
    static constexpr int BtnTypePink = 0;
    static constexpr int BtnTypeBlue = 1;
    static constexpr int BtnTypeWhite = 2;
    static constexpr int BtnTypeBlack = 3;
    static constexpr Engine::Color ColorFontEnable{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color ColorFontNormal{113 / 255.0f, 100 / 255.0f, 86 / 255.0f, 1.0f};
    static constexpr Engine::Color ColorFontDisable{172 / 255.0f, 172 / 255.0f, 172 / 255.0f, 1.0f};
    static constexpr std::array<Engine::Color, 4> BtnTypeTextColor{ColorFontEnable, ColorFontEnable, ColorFontNormal,
                                                                   ColorFontDisable};

    // Entry colorType of BtnTypeTextColor; an index outside the table is an IndexOutOfRangeException.
    static Engine::Color TextColorOf(int colorType) {
        if (colorType < 0 || colorType >= static_cast<int>(BtnTypeTextColor.size()))
            throw Sys::IndexOutOfRangeException("BtnTypeTextColor has no entry " + std::to_string(colorType));
        return BtnTypeTextColor[static_cast<std::size_t>(colorType)];
    }
};

// The sound effects of buttons and dialogs. PlaySe forwards to the installed player; without one nothing plays.
struct UiSoundStandIn {
    static constexpr const char* SeOk01 = "SE_ok001";
    static inline std::function<void(const std::string&)> Player;
    static void PlaySe(const std::string& cueName) {
        if (Player) Player(cueName);
    }
};

// The common button pictures by colour type (0 pink, 1 blue, 2 white, 3 black, ...). Tests and the app install
// the table; an index outside it is an IndexOutOfRangeException.
struct UiSpriteStandIn {
    static inline std::vector<Engine::SpritePtr> ButtonSprites;
    static Engine::SpritePtr GetBtnSprite(int btnType) {
        if (btnType < 0 || btnType >= static_cast<int>(ButtonSprites.size()))
            throw Sys::IndexOutOfRangeException("No button sprite " + std::to_string(btnType));
        return ButtonSprites[static_cast<std::size_t>(btnType)];
    }
};
