#pragma once
// The game's fixed numbers, identifiers, colours, sizes, paths and texts. Nothing writes them.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

class LmrConst {
public:
    // Switches and languages (the option record's language codes).
    static constexpr std::int32_t FlagOFF = 0;
    static constexpr std::int32_t FlagON = 1;
    static constexpr std::int32_t LangJa = 1;
    static constexpr std::int32_t LangEn = 2;
    static constexpr std::int32_t LangZhTW = 3;

    // Item categories: an item id divided by 10000.
    static constexpr std::int32_t CategorySystem = 1;
    static constexpr std::int32_t CategoryBase = 2;
    static constexpr std::int32_t CategoryCostume = 3;
    static constexpr std::int32_t CategoryAccessory = 4;
    static constexpr std::int32_t CategorySpot = 5;
    static constexpr std::int32_t CategorySong = 6;
    static constexpr std::int32_t CategoryStory = 7;
    static constexpr std::int32_t CategoryClassMate = 8;
    static constexpr std::int32_t CategoryOf(std::int32_t itemId) { return itemId / 10000; }

    // Fixed item ids.
    static constexpr std::int32_t ItemHurro = 10001;
    static constexpr std::int32_t ItemGemP = 11001;
    static constexpr std::int32_t ItemGemF = 11002;
    static constexpr std::int32_t ItemPoint = 11003;
    static constexpr std::int32_t ItemGachaTicket = 12001;
    static constexpr std::int32_t ItemAdsSkip = 13001;
    static constexpr std::int32_t ItemPassport = 14001;
    static constexpr std::int32_t ItemPassportTrialTicket = 14101;
    static constexpr std::int32_t ItemDailyGachaTicket = 16001;
    static constexpr std::int32_t GachaDailyTicketItem = 16001;

    // First ids of the collections.
    static constexpr std::int32_t Costume1st = 30001;
    static constexpr std::int32_t AccHand1st = 41001;
    static constexpr std::int32_t Spot1st = 50001;
    static constexpr std::int32_t Song1st = 60001;
    static constexpr std::int32_t Story1st = 70001;

    // Limits and timings of the tapping game and the home screen.
    static constexpr double MaxStock = std::numeric_limits<double>::max();
    static constexpr std::int32_t MaxBaseLv = 9999;
    static constexpr std::int32_t MaxItemLv = 99;
    static constexpr std::int32_t MaxItemCostNum = 999999;
    static constexpr std::int32_t BonusCycleSec = 60;
    static constexpr std::int32_t SkillB_ReductionSec = 25;
    static constexpr std::int32_t BonusMaxNum = 64;
    static constexpr float HomeTalkShowSec = 4.0f;

    // The heroine on the home stage: zoomed while no tab is open, normal while one is.
    static constexpr Engine::Vector3 SclLumoraZoom{1.5f, 1.5f, 1.5f};
    static constexpr Engine::Vector3 PosLumoraZoom{0.0f, -2.5f, 0.0f};
    static constexpr Engine::Vector3 SclLumoraNormal{1.25f, 1.25f, 1.25f};
    static constexpr Engine::Vector3 PosLumoraNormal{0.0f, -1.2f, 0.0f};

    // Home tabs.
    static constexpr std::int32_t TabLumora = 0;
    static constexpr std::int32_t TabMission = 1;
    static constexpr std::int32_t TabSong = 2;
    static constexpr std::int32_t TabCostume = 3;
    static constexpr std::int32_t TabAccessory = 4;
    static constexpr std::int32_t TabSpot = 5;
    static constexpr std::int32_t TabOther = 10;

    // Colours.
    static constexpr Engine::Color ColorBottomBtnOn = Engine::Color::FromBytes(255, 255, 255);
    static constexpr Engine::Color ColorBottomBtnOff = Engine::Color::FromBytes(195, 61, 104);
    static constexpr Engine::Color ColorFontEnable = Engine::Color::FromBytes(255, 255, 255);
    static constexpr Engine::Color ColorFontNormal = Engine::Color::FromBytes(113, 100, 86);
    static constexpr Engine::Color ColorMainFont = Engine::Color::FromBytes(59, 45, 38, 255);
    static constexpr Engine::Color ColorFontDisable = Engine::Color::FromBytes(172, 172, 172);
    static constexpr Engine::Color ColorFontAzuki = ColorBottomBtnOff;
    static constexpr Engine::Color ColorEnableBtn = Engine::Color::FromBytes(245, 115, 157);
    static constexpr Engine::Color ColorDisableBtn = Engine::Color::FromBytes(217, 217, 217);
    static constexpr Engine::Color ColorFillRun = Engine::Color::FromBytes(255, 159, 32);
    static constexpr Engine::Color ColorFillRunBase = Engine::Color::FromBytes(255, 255, 255);
    static constexpr Engine::Color ColorFillCool = Engine::Color::FromBytes(68, 68, 68);
    static constexpr Engine::Color ColorFillCoolBase = Engine::Color::FromBytes(172, 172, 172);

    // Button colour types of the common dialog's buttons and the tab sprites.
    static constexpr std::int32_t BtnTypeOriginal = -1;
    static constexpr std::int32_t BtnTypePink = 0;
    static constexpr std::int32_t BtnTypeBlue = 1;
    static constexpr std::int32_t BtnTypeWhite = 2;
    static constexpr std::int32_t BtnTypeBlack = 3;
    // Label colour of each type from BtnTypePink to BtnTypeBlack.
    static constexpr std::array<Engine::Color, 4> BtnTypeTextColor{ColorFontEnable, ColorFontEnable, ColorFontNormal,
                                                                  ColorFontDisable};
    // The label colour of a type; none for BtnTypeOriginal and any other value outside the table.
    static constexpr std::optional<Engine::Color> BtnTypeTextColorOf(std::int32_t type) {
        if (type < 0 || type >= static_cast<std::int32_t>(BtnTypeTextColor.size())) return std::nullopt;
        return BtnTypeTextColor[static_cast<std::size_t>(type)];
    }

    // Home banner size; banner n sits at x = n * HomeBannerW.
    static constexpr std::int32_t HomeBannerW = 334;
    static constexpr std::int32_t HomeBannerH = 100;

    static constexpr std::string_view ScriptableObjectPath = "ScriptableObject/";

    // Story script vocabulary.
    static constexpr char CommandSeparator = ':';
    static constexpr std::string_view CmdTitle = "タイトル";
    static constexpr std::string_view CmdImage = "画像";
    static constexpr std::string_view CmdName = "名前";
    static constexpr std::string_view CmdWords = "セリフ";
    static constexpr std::string_view CmdSe = "効果音";
    static constexpr std::string_view CmdVoice = "ボイス";
    static constexpr std::string_view CmdBgm = "BGM";
    static constexpr std::string_view CmdFade = "フェード";
    static constexpr float TimeTyping = 0.02f;
    static constexpr float TimeAutoWait = 1.2f;
    static constexpr float TimeFade = 0.5f;

    // Fixed Japanese texts.
    static constexpr std::string_view TextTitleSupportHeader = "お問い合わせ";
    static constexpr std::string_view TextTitleCacheClearHeader = "キャッシュクリア";
    static constexpr std::string_view TextTitleCacheClearBody =
        "キャッシュクリアを行うことで\nデータを削除しアプリをインストール\nされた直後の状態に戻します。\n\n"
        "キャッシュクリアを行う際に\n再度データの取得をし直します。\nキャッシュクリアをしてよろしいですか？\n\n"
        "<color=#FF4B4B>※アプリが正常に動作しないなど支障がある\n場合のみお試しください。\n"
        "※プレイ中のゲームデータは削除されません。</color>";
    static constexpr std::string_view TextTitleCacheClearBodyComplete = "キャッシュクリアが完了しました";
    static constexpr std::string_view TextButtonYes = "はい";
    static constexpr std::string_view TextButtonNo = "いいえ";

    // Keys of the master text table.
    static constexpr std::string_view TEXT_KEY_BUTTON_YES = "BUTTON_YES";
    static constexpr std::string_view TEXT_KEY_BUTTON_NO = "BUTTON_NO";
    static constexpr std::string_view TEXT_KEY_BUTTON_CLOSE = "BUTTON_CLOSE";
    static constexpr std::string_view TEXT_KEY_PERCENT = "PERCENT";
    static constexpr std::string_view TEXT_KEY_UNIT_ITEM_NORMAL = "UNIT_ITEM_NORMAL";
    static constexpr std::string_view TEXT_KEY_UNIT_ITEM_CROSS = "UNIT_ITEM_CROSS";
    static constexpr std::string_view TEXT_KEY_DATE_FORMAT_FULL = "DATE_FORMAT_FULL";

    // Common dialog sizes (width, height).
    enum class DialogSize : std::int32_t { S = 1, M = 2, L = 3 };
    static constexpr Engine::Vector2 DialogSizeS{718.0f, 558.0f};
    static constexpr Engine::Vector2 DialogSizeM{718.0f, 794.0f};
    static constexpr Engine::Vector2 DialogSizeL{718.0f, 1226.0f};
    // The size of a DialogSize value; none for any other value (the dialog keeps its size).
    static constexpr std::optional<Engine::Vector2> DialogSizeOf(std::int32_t size) {
        switch (size) {
            case 1: return DialogSizeS;
            case 2: return DialogSizeM;
            case 3: return DialogSizeL;
            default: return std::nullopt;
        }
    }

    // Emoji brackets around the group name in the gacha confirmation's subtitle.
    static constexpr std::string_view EMojiLeftParenthesis = "<sprite=\"emoji\" index=8>";
    static constexpr std::string_view EMojiRightParenthesis = "<sprite=\"emoji\" index=9>";

    enum class FeverState : std::int32_t { Charging = 0, Max = 1, Run = 2, End = 3 };
    enum class TabSpriteType : std::int32_t { L = 0, C = 1, R = 2 };
    enum class StoryPlayState : std::int32_t { Sleep = 0, RunScript = 1, Typing = 2, Fade = 3, InputWait = 4 };
};
