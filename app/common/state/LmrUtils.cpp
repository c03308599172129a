/*
 * Answers shared game rules from master tables fetched through StateMaster, the player's data in
 * RuntimeData, and one process-wide state record. InitBattleConst sets the gauge limits in that
 * record and InitLimitOverInfos builds its limit-over table, so both need the master data first;
 * until they run, the gauge getters give 0 and table lookups find nothing. LvLimit,
 * CostumeVariation and LimitOverCountToInfo share the table, each with its own fallback. The
 * support form joins the stored base address with escaped device values and passes the result to
 * the browser.
 */
#include "app/common/state/LmrUtils.h"

#include <cmath>
#include <string>

#include "app/common/state/StateClock.h"
#include "app/common/state/StateMaster.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

namespace {

struct UtilsState {
    std::int32_t maxFeverGage = 0;
    std::int32_t feverGageLv1 = 0;
    std::int32_t feverGageLv2 = 0;
    std::int32_t rankMax = 0;
    bool isDebugCostume2nd = false;
    std::map<std::int32_t, LimitOverInfo> limitOverInfos;
    std::string supportFormBaseUrl{LmrUtils::DefaultSupportFormBaseUrl};
};

// Built on the first call, so it does not depend on the order in which other statics are
// initialised.
UtilsState& State() {
    static UtilsState state;
    return state;
}

// A * b / 100 with the product wrapped to 32 bits first, as 32-bit integer arithmetic would give it.
std::int32_t PercentOf(std::int64_t a, std::int64_t b) {
    // The unsigned steps drop the high bits. The division truncates toward zero: 1000 and 61 give
    // 61000, then 610.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(a * b)));
    return product / 100;
}

// The pointer leads into the map: adding other counts leaves it valid, ResetForTests does not.
// Null for a count without an entry, negative ones included.
const LimitOverInfo* FindInfo(std::int32_t count) {
    const auto& table = State().limitOverInfos;
    auto it = table.find(count);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

std::int32_t LmrUtils::MaxFeverGage() { return State().maxFeverGage; }
std::int32_t LmrUtils::FeverGageLv0() { return 0; }
std::int32_t LmrUtils::FeverGageLv1() { return State().feverGageLv1; }
std::int32_t LmrUtils::FeverGageLv2() { return State().feverGageLv2; }
std::int32_t LmrUtils::RankMax() { return State().rankMax; }
bool LmrUtils::IsDebugCostume2nd() { return State().isDebugCostume2nd; }
void LmrUtils::SetIsDebugCostume2nd(bool value) { State().isDebugCostume2nd = value; }

void LmrUtils::InitBattleConst() {
    auto master = StateMaster::Get("LmrUtils.InitBattleConst");
    UtilsState& s = State();
    // Without master data the maximum is -999, and the two levels below follow from it as -299 and
    // -609.
    s.maxFeverGage = master ? master->GameConstantInt("MAX_FEVER_GAGE") : -999;
    s.feverGageLv1 = PercentOf(s.maxFeverGage, 30);
    s.feverGageLv2 = PercentOf(s.maxFeverGage, 61);
}

void LmrUtils::InitLimitOverInfos() {
    UtilsState& s = State();
    // Only a filled table stops the build, so a call made before the master data was there can be
    // repeated later.
    if (!s.limitOverInfos.empty()) return;
    auto master = StateMaster::Get("LmrUtils.InitLimitOverInfos");
    if (!master) return;
    // The key runs on across the rows, so each row continues where the one before it stopped and
    // row order matters.
    std::int32_t key = 0;
    for (const StateMasterRows::LvCap& row : master->LvCapList()) {
        // The body runs before the test, so each row reached gives at least one entry. Rows with
        // LimitOverCount 1 and 4 fill key 0 from the first and keys 1 to 3 from the second.
        do {
            // Bounds the memory a huge LimitOverCount could take. The entries made so far stay,
            // and later calls then keep this cut table.
            if (key >= MaxLimitOverEntries) {
                Sys::Debug::LogError("InitLimitOverInfos: the level-cap table asks for more than " +
                                     std::to_string(MaxLimitOverEntries) + " limit-over counts; cut there");
                return;
            }
            LimitOverInfo info;
            info.LimitOverCount = key;
            info.LvLimit = row.LvLimit;
            info.Rank = row.Rank;
            // Position within the row's own range: with LimitOverStart 1, keys 1 to 3 get steps 0
            // to 2. Subtracting in 64 bits avoids signed overflow.
            info.Step = static_cast<std::int32_t>(static_cast<std::uint32_t>(
                static_cast<std::int64_t>(key) - static_cast<std::int64_t>(row.LimitOverStart)));
            info.Next = row.NextCost;
            info.CostumeVariation = row.CostumeVariation;
            s.limitOverInfos[key] = info;
            if (row.Rank > s.rankMax) s.rankMax = row.Rank;
            ++key;
        } while (key < row.LimitOverCount);
    }
}

std::int32_t LmrUtils::LvLimit(std::int32_t itemId) {
    RuntimeData& data = RuntimeData::Instance();
    if (data.HasItem(itemId)) {
        const std::int32_t count = data.GetLimitOver(itemId);
        if (const LimitOverInfo* info = FindInfo(count)) return info->LvLimit;
        Sys::Debug::LogError("LvLimit: no limit-over entry for item " + std::to_string(itemId) + " count " +
                             std::to_string(count));
        return 0;
    }
    // An item not owned has no count to look up, so its cap comes straight from the master rows
    // and works even before the limit-over table is built.
    auto master = StateMaster::Get("LmrUtils.LvLimit");
    if (!master) return 0;
    const auto rows = master->LvCapList();
    if (rows.empty()) {
        Sys::Debug::LogError("LvLimit: the level-cap table is empty");
        return 0;
    }
    return rows.front().LvLimit;
}

LimitOverInfo LmrUtils::LimitOverCountToInfo(std::int32_t count) {
    // Unlike LvLimit, an unknown count is not logged here. The result is a copy, so it outlives a
    // reset of the table.
    if (const LimitOverInfo* info = FindInfo(count)) return *info;
    if (const LimitOverInfo* first = FindInfo(0)) return *first;
    return LimitOverInfo{};
}

std::int32_t LmrUtils::CostumeVariation(std::int32_t costumeId) {
    // Tested before ownership, so the switch also changes costumes the player does not own.
    if (State().isDebugCostume2nd) return 2;
    RuntimeData& data = RuntimeData::Instance();
    if (!data.HasCostume(costumeId)) return 1;
    const std::int32_t count = data.GetLimitOver(costumeId);
    if (const LimitOverInfo* info = FindInfo(count)) return info->CostumeVariation;
    Sys::Debug::LogError("CostumeVariation: no limit-over entry for costume " + std::to_string(costumeId) + " count " +
                         std::to_string(count));
    return 1;
}

double LmrUtils::CalcGrowthNum(std::int32_t level, std::int32_t calcType, std::int32_t ratio) {
    RuntimeData& data = RuntimeData::Instance();
    std::int64_t owned = 1;
    switch (calcType) {
        case 1:
        case 10: owned = 1; break;
        case 30: owned = data.GetCostumeNum(); break;
        case 40: owned = data.GetAccessoryNum(); break;
        case 50: owned = data.GetSpotNum(); break;
        default: return 0;
    }
    // Each product wraps to 32 bits before the next step, as the 32-bit arithmetic of the rule does.
    const auto wrap = [](std::int64_t v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
    };
    // The owned count multiplies before the division, which keeps the fraction: level 7, ratio 150
    // and 3 owned give 1050, 3150, then 31, not 3 times 10. A product past 32 bits can turn
    // negative.
    const std::int32_t product = wrap(static_cast<std::int64_t>(wrap(static_cast<std::int64_t>(level) * ratio)) * owned);
    return static_cast<double>(product / 100);
}

double LmrUtils::TapPower() {
    RuntimeData& data = RuntimeData::Instance();
    double power = data.UserHome.Level;
    auto master = StateMaster::Get("LmrUtils.TapPower");
    if (!master) return power;
    for (const StateMasterRows::LvUp& rule : master->LvUpList()) {
        if (rule.GrowthType != 301) continue;
        const std::int32_t level = data.GetItemLv(rule.Id);
        // Rules at level 0 or below add nothing. Home level 12 with one rule at level 5,
        // calculation type 1 and ratio 200 gives 12 + 10 = 22.
        if (level > 0) power += CalcGrowthNum(level, rule.CalcType, rule.Ratio);
    }
    return power;
}

std::int32_t LmrUtils::GetAdsRest(std::int32_t adId) {
    return GetAdsRest(adId, RuntimeData::Instance().UserAdvertisements.GatTodyViewCount(adId));
}

std::int32_t LmrUtils::GetAdsRest(std::int32_t adId, std::int32_t todayViewCount) {
    auto master = StateMaster::Get("LmrUtils.GetAdsRest");
    if (!master) return 0;
    const std::optional<std::int32_t> viewCount = master->AdvertisementViewCount(adId);
    if (!viewCount) return 0;
    // Today's views are not looked at here, so an ad without a limit keeps one view left however
    // often it was seen.
    if (*viewCount == 0) return 1;
    // Can go below zero: a limit of 3 with 5 views gives -2, so callers should test for more than
    // 0.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(*viewCount) - todayViewCount);
}

std::int32_t LmrUtils::GetShopPiece(std::int32_t itemId) {
    auto master = StateMaster::Get("LmrUtils.GetShopPiece");
    if (!master) return 0;
    for (const auto& row : master->ShopItemSetList()) {
        if (row.ItemId == itemId) return row.CostValue;
    }
    return 0;
}

std::int32_t LmrUtils::GetStoryOpenLv(std::int32_t storyId) {
    auto master = StateMaster::Get("LmrUtils.GetStoryOpenLv");
    if (!master) return 0;
    for (const auto& row : master->StoryConditionList()) {
        if (row.StoryId == storyId && row.Conditions == 3) return row.Val;
    }
    return 0;
}

std::string LmrUtils::GacahItemVoice(std::int32_t itemId) {
    if (auto master = StateMaster::Get("LmrUtils.GacahItemVoice")) {
        for (const auto& row : master->HomeTalkList()) {
            if (row.Condition == itemId) return row.CueName;
        }
    }
    static constexpr std::string_view general[] = {"013_General_voice", "006_reaction_spot", "026_General_voice_A"};
    // Reached without master data too. The argument is the array's length; change both together.
    return std::string(general[Sys::Random::Shared().NextInt(3)]);
}

bool LmrUtils::IsInTime(Sys::DateTime start, Sys::DateTime end) {
    const Sys::DateTime now = StateClock::Now();
    return start <= now && now <= end;
}

float LmrUtils::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself within the last step prevents overshooting and rounding drift:
    // with a step of 1, 2 moves toward 5 as 3, and 4.5 lands on 5.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

std::int32_t LmrUtils::SceneNameToScene(const Sys::NullableString& name) {
    if (name.IsNull()) return 0;
    static constexpr std::pair<std::string_view, std::int32_t> scenes[] = {
        {"Gacha", 7}, {"StoryList", 3}, {"StoryPlay", 4}, {"Passport", 9}, {"Event", 8}, {"LmrPod", 5}};
    for (const auto& [sceneName, scene] : scenes) {
        if (name.View() == sceneName) return scene;
    }
    return 0;
}

Sys::DateTime LmrUtils::UnixEpoch() { return Sys::DateTime(1970, 1, 1, 0, 0, 0, Sys::DateTimeKind::Unspecified); }

Sys::DateTime LmrUtils::GetDateTime(std::int64_t seconds) {
    constexpr std::int64_t perSecond = Sys::TimeSpan::TicksPerSecond;
    constexpr std::int64_t epoch = Sys::DateTime::UnixEpochTicks;
    Sys::DateTime utc;
    // Both limits are checked in seconds before multiplying, because the tick product of a large
    // value would overflow 64 bits.
    if (seconds > (Sys::DateTime::MaxTicks - epoch) / perSecond) {
        utc = Sys::DateTime(Sys::DateTime::MaxTicks, Sys::DateTimeKind::Utc);
    } else if (seconds < -(epoch / perSecond)) {
        utc = Sys::DateTime(Sys::DateTime::MinTicks, Sys::DateTimeKind::Utc);
    } else {
        utc = Sys::DateTime(epoch + seconds * perSecond, Sys::DateTimeKind::Utc);
    }
    return utc.ToLocalTime();
}

const std::string& LmrUtils::SupportFormBaseUrl() { return State().supportFormBaseUrl; }

void LmrUtils::SetSupportFormBaseUrl(std::string url) { State().supportFormBaseUrl = std::move(url); }

std::string LmrUtils::EscapeQueryValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Bytes must be unsigned: a negative char would shift to a negative index into hex. A space
    // becomes %20, and a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string LmrUtils::BuildSupportFormUrl(std::string_view baseUrl, std::string_view os, std::string_view id,
                                          std::string_view device, std::string_view appVersion) {
    // Escaped once because it fills both OS and OSVER. The base address goes in unescaped.
    const std::string escapedOs = EscapeQueryValue(os);
    return std::string(baseUrl) + Sys::Format(SupportQueryTemplate, escapedOs, escapedOs, EscapeQueryValue(id),
                                              EscapeQueryValue(device), EscapeQueryValue(appVersion));
}

bool LmrUtils::OpenSupportForm() {
    const std::string& base = SupportFormBaseUrl();
    // The sizes 8 and 7 are the prefix lengths, so something must follow the scheme. The prefix
    // match is case-sensitive.
    const bool absolute = (base.starts_with("https://") && base.size() > 8) ||
                          (base.starts_with("http://") && base.size() > 7);
    // The template brings its own question mark, so a base that already has a query or fragment
    // would give a broken address.
    if (!absolute || base.find_first_of("?#") != std::string::npos) {
        Sys::Debug::LogError("The support form address is not an absolute address without a query");
        return false;
    }
    RuntimeData& data = RuntimeData::Instance();
    const std::string url =
        BuildSupportFormUrl(base, Engine::SystemInfo::OperatingSystem(), data.LocalSaveData.IdentificationId().View(),
                            Engine::SystemInfo::DeviceModel(), data.AppInfo.AppVersion());
    Engine::Application::OpenURL(url);
    return true;
}

namespace {

// Kept apart from UtilsState so that ResetForTests leaves the openers installed.
LmrUtils::Dialogs& InstalledDialogs() {
    static LmrUtils::Dialogs dialogs;
    return dialogs;
}

void OpenInstalled(const std::function<void()>& open, std::string_view what) {
    // Calling an empty std::function would throw, so a missing opener ends in a warning instead.
    if (open) {
        open();
    } else {
        Sys::Debug::LogWarning(std::string("No ") + std::string(what) + " dialog is installed");
    }
}

}  // namespace

// Replaces all three openers together; one left empty in the new set is no longer installed.
void LmrUtils::SetDialogs(Dialogs dialogs) { InstalledDialogs() = std::move(dialogs); }
void LmrUtils::OpenTermsDialog() { OpenInstalled(InstalledDialogs().Terms, "terms"); }
void LmrUtils::OpenPrivacyPolicyDialog() { OpenInstalled(InstalledDialogs().PrivacyPolicy, "privacy policy"); }
void LmrUtils::OpenSupportDialog() { OpenInstalled(InstalledDialogs().Support, "support"); }

// Emptying the limit-over table lets InitLimitOverInfos build it again. The debug switch and the
// support address return to their defaults as well.
void LmrUtils::ResetForTests() { State() = UtilsState{}; }
