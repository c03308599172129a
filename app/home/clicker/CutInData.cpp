/*
 * Turns one row of the master cut-in table into the values the dialog plays. CutInData takes the
 * numbers and animation names from the row and fetches the five texts separately by id. CutInConst
 * then splits such a record into one CutInDialogParameter per turn, which the dialog view takes
 * through SetParameters.
 */
#include "app/home/clicker/CutInData.h"

#include "app/master/MasterManager.h"

CutInData::CutInData(const MasterData::CutIn& row)
    : Id(row.Id()),
      Type(row.Type()),
      BgId(row.BgId()),
      ConditionItem(row.ConditionItem()),
      Open1(row.Open1()),
      AnmL1(row.AnmL1()),
      IsTalkL1(row.IsTalkL1()),
      IconL1(row.IconL1()),
      EmoL1(row.EmoL1()),
      AnmR1(row.AnmR1()),
      IsTalkR1(row.IsTalkR1()),
      IconR1(row.IconR1()),
      EmoR1(row.EmoR1()),
      Open2(row.Open2()),
      AnmL2(row.AnmL2()),
      IsTalkL2(row.IsTalkL2()),
      IconL2(row.IconL2()),
      EmoL2(row.EmoL2()),
      AnmR2(row.AnmR2()),
      IsTalkR2(row.IsTalkR2()),
      IconR2(row.IconR2()),
      EmoR2(row.EmoR2()) {
    // The texts are looked up by Id, which the initializer list has already set when this body
    // runs.
    const MasterText& text = MasterManager::Instance().Text();
    Label = text.GetCutInLabel(Id);
    TalkL1 = text.GetCutInTalkL1(Id);
    TalkR1 = text.GetCutInTalkR1(Id);
    TalkL2 = text.GetCutInTalkL2(Id);
    TalkR2 = text.GetCutInTalkR2(Id);
}

// Several neighbouring parameters share a type, so two swapped arguments still compile. Both turn
// functions below pass the left side first, then the right.
CutInDialogParameter::CutInDialogParameter(std::int32_t openType, std::int32_t bgId, std::string animeNameL,
                                           bool isTalkL, Sys::NullableString strTalkL, std::int32_t iconIdL,
                                           std::int32_t emoIdL, std::string animeNameR, bool isTalkR,
                                           Sys::NullableString strTalkR, std::int32_t iconIdR, std::int32_t emoIdR)
    : OpenType(openType),
      BgId(bgId),
      AnimeNameL(std::move(animeNameL)),
      IsTalkL(isTalkL),
      StrTalkL(std::move(strTalkL)),
      IconIdL(iconIdL),
      EmoIdL(emoIdL),
      AnimeNameR(std::move(animeNameR)),
      IsTalkR(isTalkR),
      StrTalkR(std::move(strTalkR)),
      IconIdR(iconIdR),
      EmoIdR(emoIdR) {
    Title = "";
}

// Converts the stored number to a flag by comparing with 0: a stored 0 gives true, a stored 1
// gives false. The background is the row's raw value, which PlayTurns replaces with the one in the
// play record before the dialog sees it.
std::shared_ptr<CutInDialogParameter> CutInConst::GetTurn1Pram(const CutInData& d) {
    return std::make_shared<CutInDialogParameter>(d.Open1, d.BgId, d.AnmL1.Value(), d.IsTalkL1 == 0, d.TalkL1,
                                                  d.IconL1, d.EmoL1, d.AnmR1.Value(), d.IsTalkR1 == 0, d.TalkR1,
                                                  d.IconR1, d.EmoR1);
}

std::shared_ptr<CutInDialogParameter> CutInConst::GetTurn2Pram(const CutInData& d) {
    return std::make_shared<CutInDialogParameter>(d.Open2, d.BgId, d.AnmL2.Value(), d.IsTalkL2 == 0, d.TalkL2,
                                                  d.IconL2, d.EmoL2, d.AnmR2.Value(), d.IsTalkR2 == 0, d.TalkR2,
                                                  d.IconR2, d.EmoR2);
}
