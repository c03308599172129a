#pragma once
// The fever cut-ins' data: the record of one cut-in (a row of the master cut-in table with its five texts), the
// per-turn dialog parameter, and the constants and name tables the dialog and the cut-in editor share.
//
// A cut-in is a two-turn scene between the heroine's figure (left, L) and the hero's (right, R). Suffix 1 of a
// field is turn 1, suffix 2 turn 2. Indices into the picture tables come from master rows and from the play
// record; the dialog treats an index outside its table as "no picture", like entry 0.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "MasterData/Tables.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "platform/core/NullableString.h"

// One cut-in. A value record: copied by value, passed as an optional value where a caller may force a cut-in.
// The default value is the empty record (id 0, every number 0, every text absent).
struct CutInData {
    CutInData() = default;
    // Copies the row's 22 columns and reads its label and four lines (text ids id x 100 + 3000001 to + 3000005)
    // in the player's language; a missing text reads "" after the text table's logged error.
    explicit CutInData(const MasterData::CutIn& row);

    std::int32_t Id = 0;
    std::int32_t Type = 0;           // 3: a candidate of the success draw
    std::int32_t BgId = 0;           // index into CutInConst::TblBgs (see the background values of CutInConst)
    std::int32_t ConditionItem = 0;  // carried, not consulted by the draw
    std::int32_t Open1 = 0;          // which side opens first in turn 1: L_R (0) left, any other value right
    Sys::NullableString AnmL1;
    std::int32_t IsTalkL1 = 0;  // 0: speech balloon, any other value: thought bubble
    std::int32_t IconL1 = 0;    // index into CutInConst::TblIcons, 0 for none
    std::int32_t EmoL1 = 0;     // index into CutInConst::TblEmos, 0 for none
    Sys::NullableString AnmR1;
    std::int32_t IsTalkR1 = 0;
    std::int32_t IconR1 = 0;
    std::int32_t EmoR1 = 0;
    std::int32_t Open2 = 0;
    Sys::NullableString AnmL2;
    std::int32_t IsTalkL2 = 0;
    std::int32_t IconL2 = 0;
    std::int32_t EmoL2 = 0;
    Sys::NullableString AnmR2;
    std::int32_t IsTalkR2 = 0;
    std::int32_t IconR2 = 0;
    std::int32_t EmoR2 = 0;

    Sys::NullableString Label;  // shown by the cut-in editor only; the dialog has no title
    Sys::NullableString TalkL1;
    Sys::NullableString TalkR1;
    Sys::NullableString TalkL2;
    Sys::NullableString TalkR2;
};

// The parameter of one turn of the cut-in dialog: a common dialog record whose title is empty. None of the
// common dialog settings are applied by the cut-in dialog.
class CutInDialogParameter : public CommonDialogParameter {
public:
    CutInDialogParameter(std::int32_t openType, std::int32_t bgId, std::string animeNameL, bool isTalkL,
                         Sys::NullableString strTalkL, std::int32_t iconIdL, std::int32_t emoIdL,
                         std::string animeNameR, bool isTalkR, Sys::NullableString strTalkR, std::int32_t iconIdR,
                         std::int32_t emoIdR);

    std::int32_t OpenType = 0;  // L_R: the left side first, any other value the right side
    std::int32_t BgId = 0;
    std::string AnimeNameL;
    bool IsTalkL = true;  // true: speech balloon, false: thought bubble
    Sys::NullableString StrTalkL;
    std::int32_t IconIdL = 0;
    std::int32_t EmoIdL = 0;
    std::string AnimeNameR;
    bool IsTalkR = true;
    Sys::NullableString StrTalkR;
    std::int32_t IconIdR = 0;
    std::int32_t EmoIdR = 0;
};

class CutInConst {
public:
    // Seconds of game time.
    static constexpr double WaitTalk1 = 0.4;  // from the start of a turn to the first side's opening
    static constexpr double WaitTalk2 = 0.4;  // from the first side's opening to the second's
    static constexpr double CutInSec = 2.5 - WaitTalk1 - WaitTalk2;  // hold after the second side opens
    static constexpr double CloseSec = 0.7;  // the balloons' closing between turn 1 and turn 2

    static constexpr std::string_view DefaultAnimeL = "mini_lumora1";
    static constexpr std::string_view DefaultAnimeR = "mini_dorsen4";

    static constexpr std::int32_t CommonCutIn_LR = 1;  // the opening cut-in that opens on the left
    static constexpr std::int32_t CommonCutIn_RL = 2;  // the opening cut-in that opens on the right
    static constexpr std::int32_t CommonFailure = 3;

    static constexpr std::int32_t L_R = 0;
    static constexpr std::int32_t R_L = 1;

    // Background values of the rows: rows of type 1 or lower and of type 2 take the fever's saved background;
    // a success row with BgRndm asks for a random one.
    static constexpr std::int32_t BgInit = -2;
    static constexpr std::int32_t BgCopy = -1;
    static constexpr std::int32_t BgRndm = 0;

    // Name tables; entry 0 of the picture tables is empty and means none.
    static constexpr std::array<std::string_view, 6> TblBgs{
        "", "pindle_bg_001", "pindle_bg_002", "pindle_bg_003", "pindle_bg_004", "pindle_bg_005"};
    static constexpr std::array<std::string_view, 13> TblIcons{
        "",                 "balloon_item_001", "balloon_item_002", "balloon_item_003", "balloon_item_004",
        "balloon_item_005", "balloon_item_006", "balloon_item_007", "balloon_item_008", "balloon_item_009",
        "balloon_item_010", "balloon_item_011", "balloon_item_012"};
    static constexpr std::array<std::string_view, 5> TblEmos{
        "", "pindle_manpu_sweat", "pindle_manpu_surprised", "pindle_manpu_laugh", "pindle_manpu_anger"};
    // The animations the rows may name; a name ending in "_1" plays once, any other loops.
    static constexpr std::array<std::string_view, 4> TblAnmLs{"mini_lumora1", "mini_lumora2", "mini_lumora3_1",
                                                              "mini_lumora3_2"};
    static constexpr std::array<std::string_view, 5> TblAnmRs{"mini_dorsen1", "mini_dorsen2_1", "mini_dorsen2_2",
                                                              "mini_dorsen3", "mini_dorsen4"};

    // The turn parameters of a cut-in (IsTalk is true for a stored 0).
    static std::shared_ptr<CutInDialogParameter> GetTurn1Pram(const CutInData& data);
    static std::shared_ptr<CutInDialogParameter> GetTurn2Pram(const CutInData& data);
};
