#pragma once
// The missions' states, the get button's disabled label colour and the condition types. Four condition types
// are counted on the device, each in a counter of the play record: DcTapSum (TapCountD), FcTapSum (TapCountF),
// EcTapSum (TapCountE) and FcWin (WinCount); the server counts every other type itself.

#include <cstdint>

#include "platform/engine/Math.h"

namespace MissionConst {

// Categories, which are also the ids of the tab's three sub-tabs.
inline constexpr std::int32_t CategoryDaily = 1;
inline constexpr std::int32_t CategoryFree = 2;
inline constexpr std::int32_t CategoryEvent = 3;

// States of a user's mission. Hidden missions are still listed, with the label of state 0.
inline constexpr std::int32_t MissionStateHide = 0;
inline constexpr std::int32_t MissionStateYet = 1;
inline constexpr std::int32_t MissionStateComplete = 2;
inline constexpr std::int32_t MissionStateReceived = 3;

// The get button's label colour while the reward cannot be collected.
inline constexpr Engine::Color ColorDisableLbl = Engine::Color::FromBytes(172, 172, 172, 255);

// Condition types: daily.
inline constexpr std::int32_t DcLogin = 101;
inline constexpr std::int32_t DcSkill = 102;
inline constexpr std::int32_t DcFever = 103;
inline constexpr std::int32_t DcTapSum = 104;
inline constexpr std::int32_t DcComp = 105;
// Free.
inline constexpr std::int32_t FcLogin = 201;
inline constexpr std::int32_t FcLmrLv = 202;
inline constexpr std::int32_t FcCosLv = 203;
inline constexpr std::int32_t FcAccLv = 204;
inline constexpr std::int32_t FcSptLv = 205;
inline constexpr std::int32_t FcTrnsCode = 209;
inline constexpr std::int32_t FcTapSum = 210;
inline constexpr std::int32_t FcSkill = 212;
inline constexpr std::int32_t FcFever = 213;
inline constexpr std::int32_t FcAds = 214;
inline constexpr std::int32_t FcGacha = 215;
inline constexpr std::int32_t FcTrade = 216;
inline constexpr std::int32_t FcWin = 217;
inline constexpr std::int32_t FcItemLv = 250;
// Event.
inline constexpr std::int32_t EcLogin = 301;
inline constexpr std::int32_t EcTapSum = 310;
inline constexpr std::int32_t EcSkill = 312;
inline constexpr std::int32_t EcFever = 313;
inline constexpr std::int32_t EcAds = 314;
inline constexpr std::int32_t EcGacha = 315;
inline constexpr std::int32_t EcTrade = 316;

}  // namespace MissionConst
