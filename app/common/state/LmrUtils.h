#pragma once
// The game rules that several screens share: the fever gauge limits, the limit-over table, level caps and
// costume looks, the tap power, the ad views left, first-match master lookups, time windows, scene names, Unix
// times and the support form. Main thread only; the statics are not synchronised.
//
// Master tables are read through StateMaster; an id the tables lack answers the empty value after a log line.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/common/state/RuntimeData.h"
#include "content/settings/BuildSettings.h"
#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"

class LmrUtils {
public:
    // The limit-over table holds at most this many counts; rows asking for more are cut there (logged).
    static constexpr std::int32_t MaxLimitOverEntries = 100000;
    static constexpr std::string_view SupportQueryTemplate = "?OS={0}&OSVER={1}&ID={2}&DEVICE={3}&APPVER={4}";
    // The build setting SupportFormUrl.
    static constexpr std::string_view DefaultSupportFormBaseUrl = BuildSettings::SupportFormUrl;

    static std::int32_t MaxFeverGage();
    static std::int32_t FeverGageLv0();
    static std::int32_t FeverGageLv1();
    static std::int32_t FeverGageLv2();
    static std::int32_t RankMax();
    static bool IsDebugCostume2nd();
    static void SetIsDebugCostume2nd(bool value);

    // The fever limits from the game constant "MAX_FEVER_GAGE" (after every master-data load).
    static void InitBattleConst();
    // Builds the limit-over table from the level-cap rows once per process; later calls keep the first table.
    static void InitLimitOverInfos();

    // Level cap of a levelled item outside category 2: the cap at the owned item's limit-over count, else the
    // first level-cap row's. A count outside the table (or no table) logs an error and gives 0.
    static std::int32_t LvLimit(std::int32_t itemId);
    // The entry of that count, else the entry of count 0 (an empty record when the table is empty).
    static LimitOverInfo LimitOverCountToInfo(std::int32_t count);
    // 2 with the debug switch; 1 for a costume not owned; else the look at its limit-over count (1 when the
    // count is outside the table, logged).
    static std::int32_t CostumeVariation(std::int32_t costumeId);
    // The home level plus the growth of every held level-up rule of growth type 301.
    static double TapPower();
    // The growth of one level-up rule (the tapping game's growth rule): level * ratio / 100 for calculation types 1
    // and 10; level * ratio * the owned costumes, accessories or spots (the runtime store's counts now) / 100 for
    // 30, 40 and 50; 0 for any other type. Each product wraps as 32-bit integers do (no undefined behaviour) and
    // the division truncates toward zero: (7, 1, 150) gives 10.
    static double CalcGrowthNum(std::int32_t level, std::int32_t calcType, std::int32_t ratio);

    // Views left today: the master ViewCount minus today's views (1 when ViewCount is 0, no daily limit); not
    // clamped. An ad the master lacks gives 0.
    static std::int32_t GetAdsRest(std::int32_t adId);
    static std::int32_t GetAdsRest(std::int32_t adId, std::int32_t todayViewCount);
    static std::int32_t GetShopPiece(std::int32_t itemId);
    // The home level that opens the story (its condition of kind 3); 0 when none.
    static std::int32_t GetStoryOpenLv(std::int32_t storyId);
    // The voice cue of the home-talk row of that item; one of three general voices when there is none.
    static std::string GacahItemVoice(std::int32_t itemId);

    // start <= the server clock's now <= end.
    static bool IsInTime(Sys::DateTime start, Sys::DateTime end);
    static float MoveTowards(float current, float target, float maxDelta);
    // The scene number (SceneConst::Scene) of a banner action's scene name; 0 (Logo) for any other name.
    static std::int32_t SceneNameToScene(const Sys::NullableString& name);
    // 1970-01-01 00:00:00, kind unspecified.
    static Sys::DateTime UnixEpoch();
    // The epoch (as UTC) plus the seconds, in the device's local time; clamped to the calendar's ends.
    static Sys::DateTime GetDateTime(std::int64_t seconds);

    // The support form: the base address (a setting) with the query template filled by the percent-encoded
    // values (RFC 3986 unreserved characters stay, every other byte becomes %XX).
    static const std::string& SupportFormBaseUrl();
    static void SetSupportFormBaseUrl(std::string url);
    static std::string EscapeQueryValue(std::string_view value);
    static std::string BuildSupportFormUrl(std::string_view baseUrl, std::string_view os, std::string_view id,
                                           std::string_view device, std::string_view appVersion);
    // The support dialog's Decision: opens the form for this device in the system browser. False (logged) when
    // the base address is not an absolute http(s) address.
    static bool OpenSupportForm();

    // The common dialogs of the terms of use, the privacy policy (both scroll dialogs) and the support
    // confirmation (its first button opens the support form). The dialogs' library sits above this one, so the
    // program installs their openers (app/wiring); without them an opening logs a warning and shows nothing.
    struct Dialogs {
        std::function<void()> Terms;
        std::function<void()> PrivacyPolicy;
        std::function<void()> Support;
    };
    static void SetDialogs(Dialogs dialogs);
    static void OpenTermsDialog();
    static void OpenPrivacyPolicyDialog();
    static void OpenSupportDialog();

    // Tests: back to the state of a new process (the installed dialogs stay).
    static void ResetForTests();
};
