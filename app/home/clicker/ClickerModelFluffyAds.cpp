// The tapping model's ad balloon: the check of its master row, the draw of its reward, its first state on each
// visit, its stay, leaving and waiting steps, and its cool time on the device clock (preference "SaveCoolTime").
//
// The check reads advertisement 7's lists leniently (digits only, blank pieces skipped); the draw reads position
// k of each list as the master wrapper, the ad claim and the server do, so ChooseId names the position they use.
// A position the draw cannot read weighs 0 or names item 0, which no reward allows: the balloon then waits a
// cool time. The draw never fails and never reads outside its lists.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "app/common/ext/DateTimeExtension.h"
#include "app/common/ext/Utils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"

namespace {

constexpr std::int32_t AdsId = ClickerModel::FluffyAdsAdvertisementId;
constexpr std::int32_t AdsLv = FluffyAds::PlacedLv;

// The pieces of a comma list, empty ones counted; none for an empty text.
std::int32_t PieceCount(std::string_view list) {
    if (list.empty()) return 0;
    return static_cast<std::int32_t>(std::count(list.begin(), list.end(), ',')) + 1;
}

// The check's reading: every piece stripped to its digits, blank pieces skipped. A piece too long for an int
// reads as the largest one.
std::vector<std::int64_t> DigitsList(std::string_view list) {
    std::vector<std::int64_t> values;
    while (true) {
        const std::size_t comma = list.find(',');
        std::int64_t value = 0;
        bool any = false;
        for (char c : list.substr(0, comma)) {
            if (c < '0' || c > '9') continue;
            any = true;
            value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
        }
        if (any) values.push_back(value);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return values;
}

Sys::DateTime DeviceNow() { return Sys::DateTime::Now(); }

}  // namespace

// ---- The master row and the draw ------------------------------------------------------------------------------

bool ClickerModel::CheckFluffyAdsExist() {
    MasterAdvertisement& table = MasterManager::Instance().Advertisement();
    if (!table.GetId(AdsId)) {
        Sys::Debug::LogError("ふわふわ広告未出現：マスターに登録されていません");
        return false;
    }
    const std::vector<std::int64_t> ids = DigitsList(table.GetChooseRewardItemIds(AdsId).View());
    const std::vector<std::int64_t> weights = DigitsList(table.GetChooseProbabilities(AdsId).View());
    _totalProbabilitiesCheck = 0;
    for (std::int64_t weight : weights) _totalProbabilitiesCheck += weight;
    if (ids.size() != weights.size()) {
        Sys::Debug::LogError("ふわふわ広告未出現：要素数が一致してません");
        return false;
    }
    if (_totalProbabilitiesCheck <= 0) {
        Sys::Debug::LogError("ふわふわ広告未出現：合計値が0以下です");
        return false;
    }
    return true;
}

std::int32_t ClickerModel::FluffyAdsLotteryItems() {
    MasterAdvertisement& table = MasterManager::Instance().Advertisement();
    const Sys::NullableString ids = table.GetChooseRewardItemIds(AdsId);
    const Sys::NullableString weights = table.GetChooseProbabilities(AdsId);
    _chooseRewardItemId.clear();
    _chooseRewardProbabilities.clear();
    for (std::int32_t k = 0; k < PieceCount(ids.View()); ++k)
        _chooseRewardItemId.push_back(Sys::ListElementInt32(ids.View(), k).value_or(0));
    for (std::int32_t k = 0; k < PieceCount(weights.View()); ++k)
        _chooseRewardProbabilities.push_back(std::max(0, Sys::ListElementInt32(weights.View(), k).value_or(0)));
    const std::int32_t index = GetRandomIndex(_chooseRewardProbabilities);
    _chooseId = index;
    if (index < 0 || index >= static_cast<std::int32_t>(_chooseRewardItemId.size())) return 0;
    return _chooseRewardItemId[static_cast<std::size_t>(index)];
}

// Weights 1, 3 give index 0 with chance 1/4 and index 1 with chance 3/4. A sum beyond an int is drawn up to the
// largest int.
std::int32_t ClickerModel::GetRandomIndex(const std::vector<std::int32_t>& weights) {
    std::int64_t sum = 0;
    for (std::int32_t weight : weights) sum += weight;
    if (sum <= 0) return -1;
    std::int64_t r = Utils::Random(1, static_cast<std::int32_t>(std::min<std::int64_t>(
                                          sum, std::numeric_limits<std::int32_t>::max())));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) return static_cast<std::int32_t>(i);
        r -= weights[i];
    }
    return -1;
}

bool ClickerModel::CheckRewardItem(std::int32_t id) {
    return id == LmrConst::ItemHurro || id == LmrConst::ItemGemF || id == LmrConst::ItemPoint ||
           id == LmrConst::ItemGachaTicket;
}

// ---- The visit ------------------------------------------------------------------------------------------------

// The cool time is read with the row, whether the ad can be watched now or only later, so that a balloon that
// first appears later in the visit still waits a whole cool time before the next.
void ClickerModel::LordActiveFluffyAds() {
    if (RuntimeData::Instance().IsTutorial() || !CheckFluffyAdsExist()) {
        // Left in MoveTypeStay: the hidden balloon moves for the whole visit without ever being shown.
        _fluffyAds.IsShow = false;
        PublishFluffyAdsPos();
        _showFluffyAds.OnNext({FluffyAdsSlot, false});
        return;
    }
    _fluffyAdsCycleSec = MasterManager::Instance().Advertisement().GetCoolTime(AdsId);
    _saveDateCoolTime = ReadCoolTime();
    if (RuntimeData::Instance().UserAdvertisements.IsViewable(AdsId)) {
        const std::int32_t item = FluffyAdsLotteryItems();
        CheckFeverTime();
        if (CheckRewardItem(item) && !IsFeverTime()) {
            if (!Engine::PlayerPrefs::HasKey(SaveCoolTimeKey)) {
                // The first time on this device.
                WriteCoolTime(DeviceNow());
                FluffyAdsCoolTimeSet();
                PlaceFluffyAds(item);
                return;
            }
            if (FluffyAdsCoolTimeCheck()) {
                PlaceFluffyAds(item);
                FluffyAdsCoolTimeSet();
                return;
            }
        }
    }
    HideFluffyAds(MoveTypeNextWait, true);
}

void ClickerModel::PlaceFluffyAds(std::int32_t item) {
    _itemFluffyAds.OnNext(item);
    _adsMoveType = MoveTypeStay;
    _fluffyAds.Pos = LoadRndPosFluffyAds();
    _fluffyAds.Dir = LoadRndDirFluffyAds();
    _fluffyAds.IsShow = true;
    PublishFluffyAdsPos();
    _showFluffyAds.OnNext({FluffyAdsSlot, true});
}

void ClickerModel::HideFluffyAds(std::int32_t moveType, bool isPublishPos) {
    _adsMoveType = moveType;
    _fluffyAds.IsShow = false;
    if (isPublishPos) PublishFluffyAdsPos();
    _showFluffyAds.OnNext({FluffyAdsSlot, false});
}

void ClickerModel::PublishFluffyAdsPos() { _posFluffyAds.OnNext({FluffyAdsSlot, AdsLv, _fluffyAds.Pos}); }

void ClickerModel::UpdateFluffyAds() {
    switch (_adsMoveType) {
        case MoveTypeStay: UpdateFluffyAdsStay(); break;
        case MoveTypeAway: UpdateFluffyAdsAway(); break;
        case MoveTypeNextWait: NextFluffyAdsWait(); break;
        default: break;
    }
}

void ClickerModel::UpdateFluffyAdsStay() {
    const float dt = Engine::Time::DeltaTime();
    _fluffyAdsStayCnt += dt;
    if (_fluffyAdsStayCnt > FluffyAdsStaySec) {
        _adsMoveType = MoveTypeAway;
        _fluffyAdsStayCnt = 0;
    }
    MoveFluffyAds(dt, SideLimit);
}

void ClickerModel::UpdateFluffyAdsAway() {
    if (MoveFluffyAds(Engine::Time::DeltaTime(), FluffyAdsSideLimit)) HideFluffyAds(MoveTypeNextWait, false);
}

bool ClickerModel::MoveFluffyAds(float dt, float sideLimit) {
    FluffyAds& ads = _fluffyAds;
    ads.Pos.x += ads.Dir.x * dt;
    ads.Pos.y += ads.Dir.y * dt;
    PublishFluffyAdsPos();
    if (ads.Pos.y > ScreenTopY && ads.Dir.y > 0) ads.Dir.y = -static_cast<float>(Utils::Random(5, 10)) * 0.1f;
    const bool crossed = (ads.Pos.x < -sideLimit && ads.Dir.x < 0) || (ads.Pos.x > sideLimit && ads.Dir.x > 0);
    if (crossed) ads.Dir.x = -ads.Dir.x;
    ads.Dir.y += Gravity * dt;
    return crossed;
}

void ClickerModel::NextFluffyAdsWait() {
    if (!FluffyAdsCoolTimeCheck() || !RuntimeData::Instance().UserAdvertisements.IsViewable(AdsId) ||
        IsFeverTime())
        return;
    _adsMoveType = MoveTypeStay;
    InitPos();
    FluffyAdsCoolTimeSet();
}

void ClickerModel::InitPos() {
    const std::int32_t item = FluffyAdsLotteryItems();
    if (CheckRewardItem(item)) {
        _itemFluffyAds.OnNext(item);
        _fluffyAds.Init(true, AdsLv, LoadRndPosFluffyAds(), LoadRndDirFluffyAds());
        PublishFluffyAdsPos();
        _showFluffyAds.OnNext({FluffyAdsSlot, true});
        return;
    }
    // The cool time set right after makes the next try wait a whole cool time.
    HideFluffyAds(MoveTypeNextWait, true);
}

// The cool time was set when the balloon appeared.
void ClickerModel::TapFluffyAds() { HideFluffyAds(MoveTypeNextWait, false); }

// Coming from the right, the first step of the stay motion turns the balloon inward.
Engine::Vector2 ClickerModel::LoadRndPosFluffyAds() {
    const float x = static_cast<float>(RandomSide() * Utils::Random(540, 550)) * 0.01f;
    const float y = static_cast<float>(Utils::Random(-400, 250)) * 0.01f;
    return {x, y};
}

Engine::Vector2 ClickerModel::LoadRndDirFluffyAds() {
    return {1.0f, static_cast<float>(Utils::Random(-100, 100)) * 0.01f};
}

// ---- The cool time on the device ------------------------------------------------------------------------------

bool ClickerModel::FluffyAdsCoolTimeCheck() const { return !_saveDateCoolTime || *_saveDateCoolTime <= DeviceNow(); }

void ClickerModel::FluffyAdsCoolTimeSet() {
    _saveDateCoolTime = DateTimeExtension::AddSecondsClamped(DeviceNow(), 60.0 * _fluffyAdsCycleSec);
    WriteCoolTime(*_saveDateCoolTime);
}

// Stored as the local date-time's ticks in decimal: a form without culture, read and written only here.
std::optional<Sys::DateTime> ClickerModel::ReadCoolTime() {
    if (!Engine::PlayerPrefs::HasKey(SaveCoolTimeKey)) return std::nullopt;
    std::int64_t ticks = 0;
    if (!Sys::TryParseInt64(Engine::PlayerPrefs::GetString(SaveCoolTimeKey), ticks) || ticks < Sys::DateTime::MinTicks ||
        ticks > Sys::DateTime::MaxTicks) {
        Sys::Debug::LogWarning("SaveCoolTime is no date-time; the balloon counts as due");
        return std::nullopt;
    }
    return Sys::DateTime::FromTicks(ticks, Sys::DateTimeKind::Local);
}

void ClickerModel::WriteCoolTime(Sys::DateTime time) {
    Engine::PlayerPrefs::SetString(SaveCoolTimeKey, std::to_string(time.Ticks()));
    Engine::PlayerPrefs::Save();
}
