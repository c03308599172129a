// The season pass: its rewards by points, the premium ticket and the point charge.
//
// The devserver runs one fixed season (below); its reward steps are the rows of the master table
// "passport_rewards" whose passport_id names it. A step needs its conditional_num in pass points, a premium
// step (is_premium 1) also the premium track, and pays once into the present box.

#include "tools/devserver/GameInternal.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace DevServer {

namespace {

constexpr std::int32_t SeasonId = 1;
constexpr std::int32_t PassportItemId = 14001;        // the pass itself, as the client's item ids name it
constexpr std::int32_t PassportTicketItemId = 14101;  // the ticket that opens the premium track
constexpr std::int32_t UseTiketTrial = 1;             // open by a ticket until tiket_expiry
constexpr std::int32_t UseTiketPassport = 2;          // open for the whole pass
constexpr std::int32_t PassportRewardReason = 5;      // the present box's reason text 1905
constexpr std::int32_t PassportNotOpen = 4000;
constexpr std::int32_t PassportRewardAlreadyReceived = 4001;
constexpr std::int32_t PassportRewardConditionNotFill = 4002;

M::Passport Season() {
    M::Passport season;
    season.Id = SeasonId;
    season.PassportName = "SHOP_PASSPORT";
    season.TopImage = "Passport/passport_top_1";
    season.ItemId = PassportItemId;
    season.StartAt = Sys::DateTime(2026, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc);
    season.EndAt = Sys::DateTime(2100, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc);
    return season;
}

bool Running(const M::Passport& season, Sys::DateTime now) { return season.StartAt <= now && now < season.EndAt; }

// A whole decimal number, or none (absent, empty, trailing text, out of range).
std::optional<std::int32_t> Number(const Sys::NullableString& text) {
    if (text.IsNull()) return std::nullopt;
    const std::string value = text.Value();
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return number;
}

std::optional<M::PassportReward> Step(const MasterData::passportReward& row) {
    if (Number(row.PassportId()) != SeasonId) return std::nullopt;
    M::PassportReward step;
    step.Id = row.Id();
    step.PassportId = SeasonId;
    step.IsPremium = Number(row.IsPremium()).value_or(0);
    step.ConditionalNum = row.ConditionalNum();
    step.RewardItemId = row.RewardItemId();
    step.RewardItemNum = row.RewardItemNum();
    return step;
}

bool PremiumOpen(const M::UserPassport& pass, Sys::DateTime now) {
    if (pass.UseTiket == UseTiketPassport) return true;
    return pass.UseTiket == UseTiketTrial && pass.TiketExpiry && now < *pass.TiketExpiry;
}

// The user's record of the season; a record made before any pass call (points from the heart reports) is
// adopted with its points.
M::UserPassport& PassOf(GameUser& user) {
    if (user.Passport.PassportId != SeasonId) {
        user.Passport.Id = user.User.UserId;
        user.Passport.UserId = user.User.UserId;
        user.Passport.PassportId = SeasonId;
    }
    return user.Passport;
}

// A positive game constant, or none.
std::optional<std::int32_t> Constant(const GameTables& tables, std::string_view key) {
    for (const auto& row : tables.Rows<MasterData::GameConstants>()) {
        if (row.TextKey() != std::string(key)) continue;
        const auto value = Number(row.Value());
        return value && *value > 0 ? value : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

Answer GameState::PassportData(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const M::Passport season = Season();
    if (!Running(season, Sys::DateTime::UtcNow())) return Answer::Error(PassportNotOpen, "no pass is running");
    M::GetPassportDataResponse answer;
    answer.Passport = Share(season);
    answer.PassportRewards = std::make_shared<std::vector<std::shared_ptr<M::PassportReward>>>();
    for (const auto& row : Tables().Rows<MasterData::passport_reward>())
        if (auto step = Step(row)) answer.PassportRewards->push_back(Share(*step));
    answer.UserPassport = Share(PassOf(*user));
    answer.UserPassportRewardLogs = std::make_shared<std::vector<std::shared_ptr<M::UserPassportRewardLog>>>();
    for (const auto& log : user->PassportRewardLogs)
        if (log.PassportId == SeasonId) answer.UserPassportRewardLogs->push_back(Share(log));
    return Answer::Ok(Write(answer));
}

Answer GameState::PassportReward(const Request& request) {
    const auto body = Read<M::ReceivePassportRewardRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const Sys::DateTime now = Sys::DateTime::UtcNow();
    if (!Running(Season(), now)) return Answer::Error(PassportNotOpen, "no pass is running");
    const auto row = Tables().Row<MasterData::passport_reward>(body.PassportRewardId);
    const auto step = row ? Step(*row) : std::nullopt;
    if (!step) return Answer::Error(GameCodes::UnknownEntry, "no such reward step in the running pass");
    for (const auto& log : user->PassportRewardLogs)
        if (log.RewardId == step->Id && log.PassportId == SeasonId)
            return Answer::Error(PassportRewardAlreadyReceived, "reward already received");
    M::UserPassport& pass = PassOf(*user);
    if (pass.Point < step->ConditionalNum || (step->IsPremium == 1 && !PremiumOpen(pass, now)))
        return Answer::Error(PassportRewardConditionNotFill, "reward condition not fulfilled");
    if (step->RewardItemId <= 0 || step->RewardItemNum <= 0)
        return Answer::Error(GameCodes::UnknownEntry, "the reward step names no item");

    M::ReceivePassportRewardResponse answer;
    answer.UserDeliveryItem =
        Share(Deliver(*user, step->RewardItemId, step->RewardItemNum, PassportRewardReason, step->Id));
    M::UserPassportRewardLog log;
    log.Id = static_cast<std::int32_t>(user->PassportRewardLogs.size()) + 1;
    log.UserId = user->User.UserId;
    log.PassportId = SeasonId;
    log.RewardId = step->Id;
    user->PassportRewardLogs.push_back(log);
    answer.UserPassportRewardLog = Share(log);
    return Answer::Ok(Write(answer));
}

Answer GameState::PassportTicket(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const Sys::DateTime now = Sys::DateTime::UtcNow();
    const M::Passport season = Season();
    if (!Running(season, now)) return Answer::Error(PassportNotOpen, "no pass is running");
    M::UserPassport& pass = PassOf(*user);
    // A ticket spent on an open track would be lost.
    if (PremiumOpen(pass, now)) return Answer::Error(GameCodes::AlreadyDone, "the premium track is already open");
    auto ticket = std::find_if(user->Items.begin(), user->Items.end(), [](const M::UserItem& i) {
        return i.ItemId == PassportTicketItemId && i.ItemCount > 0;
    });
    if (ticket == user->Items.end()) return Answer::Error(GameCodes::NotEnoughItems, "no pass ticket");
    ticket->ItemCount -= 1;
    // The ticket lasts the game constant's days, never beyond the pass; the whole pass when none is set.
    Sys::DateTime expiry = season.EndAt;
    if (const auto days = Constant(Tables(), "PASSPORT_VALIDITY_PERIOD"))
        expiry = std::min(expiry, now.AddDays(*days));
    pass.UseTiket = UseTiketTrial;
    pass.TiketExpiry = expiry;
    M::UsePassportTiketResponse answer;
    answer.UserPassport = Share(pass);
    return Answer::Ok(Write(answer));
}

Answer GameState::PassportCharge(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    const Sys::DateTime now = Sys::DateTime::UtcNow();
    if (!Running(Season(), now)) return Answer::Error(PassportNotOpen, "no pass is running");
    const auto price = Constant(Tables(), "PASSPORT_CHARGE_PRICE");
    const auto points = Constant(Tables(), "PASSPORT_CHARGE_POITNS");
    if (!price || !points) return Answer::Error(GameCodes::UnknownEntry, "the point charge is not configured");
    const std::int64_t gems = static_cast<std::int64_t>(user->User.FreeCrystal) + user->User.Crystal;
    if (gems < *price) return Answer::Error(GameCodes::NotEnoughItems, "not enough gems");
    // Free gems are spent first.
    const std::int32_t fromFree = std::min(user->User.FreeCrystal, *price);
    user->User.FreeCrystal -= fromFree;
    user->User.Crystal -= *price - fromFree;
    M::UserPassport& pass = PassOf(*user);
    pass.Point = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{pass.Point} + *points, 2000000000));
    pass.PointUpdatedAt = now;
    M::ChargePassportPointResponse answer;
    answer.User = Share(user->User);
    answer.UserPassport = Share(pass);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer
