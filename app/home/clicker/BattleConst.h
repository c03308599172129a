#pragma once
// The fever battle against the hero Dorsen: its states, its time, the points it needs and the texts the tapping
// view shows.

#include <array>
#include <cstdint>
#include <string_view>

class BattleConst {
public:
    enum class BattleState : std::int32_t { None = 0, Battling = 1, ResultWin = 2, ResultLose = 3 };

    // The battle time shown at the start; the real end is the fever's end.
    static constexpr float MaxBattleSec = 30.0f;

    // "{0}": the battle level.
    static constexpr std::string_view FormatBattleLv = "本日のDorsenLv:{0}";
    // "{0:0.0}": the seconds left, one decimal.
    static constexpr std::string_view FormatBattleSec = "TIME:{0:0.0}";
    // The defeated hero's lines; '^' marks a line break.
    static constexpr std::array<std::string_view, 9> MsgBattleWin{
        "Lumoraさんめぇ",
        "くっ…^Lumoraさんめ",
        "そんなことできる^わけないだろぉ！",
        "や…^やられた！！！",
        "べ、別に…^照れてないし！",
        "そ、そんなんじゃ^ないから！",
        "別にそういう^意味じゃなくて…",
        "バレてる…",
        "心が…^ザワつく…",
    };

    // Points needed to win at a battle level: the level times the game constant "DORSEN_POWER", as a 32-bit
    // product (wrapping as such a product does).
    static double CalcBattleGage(std::int32_t battleLv);
};
