#pragma once
// The model of the tapping game on the home scene: the heart stock and its counter of unsent hearts, the three
// powers and the growth that feeds them, taps and the automatic income, the levels of the heroine, her skills
// and items with their costs and button states, the skills and classmates with their states, summed powers and
// banners, the sync with the game server (level-ups queued and sent in batches, heart reports, layout, skill and
// classmate sends; the server's home record wins), the fever with its battle, the waves of bonus hearts, the ad
// balloon and the event and season-pass points.
//
// The presenter keeps this order: InitializeApiConnect; the runtime store's notifications bound to the update
// operations (UpdateUserHome, UpdateItemLv, ...) while IsInHomeScene; Initialize; then its own subscriptions.
// The store's notifications replay, so the model starts with the server's levels and stock. Its streams replay
// too, the latest item of each key, for the presenter and the tabs that subscribe after the start-up.
//
// The sources follow the concerns: ClickerModel.cpp (start-up, frame step, powers, growth, taps, stock, income,
// play record, quit), ClickerModelLvUp.cpp (levels, costs, buttons), ClickerModelSync.cpp (the server sync),
// ClickerModelSkills.cpp (skills and classmates, their states, sums and banners), ClickerModelFever.cpp (the fever
// gauge and state, the battle), ClickerModelBonus.cpp (the bonus hearts), ClickerModelFluffyAds.cpp (the ad
// balloon), ClickerModelPoints.cpp (the event and season-pass points).
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MasterData/Tables.h"
#include "app/api/HomeAPI.h"
#include "app/common/state/LmrConst.h"
#include "app/home/clicker/BattleConst.h"
#include "app/home/clicker/Bonus.h"
#include "app/home/clicker/FluffyAds.h"
#include "app/home/clicker/FriendConst.h"
#include "app/home/clicker/LvUpButtonInfo.h"
#include "app/home/clicker/SkillConst.h"
#include "framework/ModelBase.h"
#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"
#include "platform/engine/Math.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

class EventSingle;
class UserEventSingle;

class ClickerModel : public Orvane::ModelBase {
public:
    // One queued level-up. Level-ups of the same item right after it merge into it.
    class LvUpRequest {
    public:
        std::int32_t ItemId = 0;
        std::int32_t AddLvNum = 0;
        double AddHeartCount = 0;    // the unsent hearts its level-ups took along
        double TotalHeartCount = 0;  // the stock after the payment of its latest level-up
    };

    // The effect text of an item or skill; null for a classmate the user owns.
    struct ItemDesc {
        std::int32_t Category = 0;
        std::int32_t ItemId = 0;
        Sys::NullableString Desc;
    };

    // A level-up goes to the server this long after the last one.
    static constexpr double LvUpSendDelaySec = 3.0;
    // The retry period until the start-up reads "HOME_POLLING_TIME_SEC".
    static constexpr std::int32_t DefaultPollingSec = 60;
    // The comeback hearts are offered this long after the offer becomes possible.
    static constexpr double ComebackOfferDelaySec = 1.0;
    // The factor of every power while the fever runs.
    static constexpr double FeverFactor = 2.0;

    // ---- Stock, powers and income -------------------------------------------------------------------------

    Rx::ReadOnlyReactiveProperty<double> Stock() const { return _stock; }
    // The last change of the stock, published at every AddStock, also when equal to the one before.
    Rx::ReadOnlyReactiveProperty<double> Diff() const { return _diff; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> BaseLv() const { return _baseLv; }
    Rx::ReadOnlyReactiveProperty<double> TapPow() const { return _tapPow; }
    // Hearts per tap on a bonus heart.
    Rx::ReadOnlyReactiveProperty<double> BonusPow() const { return _bonusPow; }
    Rx::ReadOnlyReactiveProperty<double> AutoPow() const { return _autoPow; }
    // Progress of the automatic-income cycle: 0 after a payment, 1 or more when the next one is due.
    Rx::ReadOnlyReactiveProperty<float> AutoCharge() const { return _autoCharge; }
    // Not replaying: one item per tap, one per automatic payment.
    Rx::Observable<Rx::Unit> OnTap() const { return _subTap; }
    Rx::Observable<Rx::Unit> OnAutoAdd() const { return _subAutoAdd; }

    // The start-up; runs once, after InitializeApiConnect and the binding of the store's notifications.
    void Initialize() override;
    void Tap();
    // Adds diff (negative for payments) to the stock; a gain also counts as unsent. Both hold at LmrConst::MaxStock.
    void AddStock(double diff);
    // The tap power without skill, classmate or fever factors.
    double TapPower() const;
    double BasePower(std::int32_t lv) const;
    // Recomputes the three powers for base level lv (every frame).
    void CalcPower(std::int32_t lv);
    // Recomputes every growth buffer from the current levels and publishes every effect text.
    void CalcGrowthAll();
    void CalcGrowth(std::int32_t id);
    // Reloads the fever gauge from the in-memory save record and recomputes the growth and the buttons.
    void LordRecord();
    // Enters the newly owned songs in the play record (not saved here); true when one was new.
    bool UpdateHasSongs();
    // Developer switch: while on, the automatic income is 0.
    void DebugAutoToZero();

    // ---- Levels, costs and buttons ------------------------------------------------------------------------

    // One button per level-up row, the same live record at every publication; subscribers filter by id or
    // category. Replays the latest state of each button.
    Rx::Observable<std::shared_ptr<LvUpButtonInfo>> OnChangeLvUpBtn() const { return _subLvUpBtn; }
    // Replays the latest text of each item.
    Rx::Observable<ItemDesc> OnChangeDesc() const { return _subDesc; }

    // One level-up of item `key`, paid from the stock; false (nothing changes) while a send of the queue runs, at
    // level 0, at the highest level, without enough hearts, and for a key without a button or level-up row.
    bool LvUpByKey(std::int32_t key);
    bool LvUpBase();
    bool LvUpSkill(std::int32_t skillId);
    bool LvUpCostume(std::int32_t costumeId);
    bool LvUpAccessory(std::int32_t accessoryId);
    bool LvUpSpot(std::int32_t spotId);

    std::int32_t GetCategoryLv(std::int32_t category, std::int32_t id) const;
    std::int32_t GetCategoryMaxLv(std::int32_t category, std::int32_t id) const;
    bool HasItem(std::int32_t category, std::int32_t id) const;
    // 20001 reads the server's home level; any other item the stored level (0 without one).
    std::int32_t GetItemLv(std::int32_t itemId) const;
    std::int32_t GetCostumeLv(std::int32_t costumeId) const { return GetItemLv(costumeId); }
    std::int32_t GetAccessoryLv(std::int32_t accessoryId) const { return GetItemLv(accessoryId); }
    std::int32_t GetSpotLv(std::int32_t spotId) const { return GetItemLv(spotId); }
    std::int32_t GetSkillLv(std::int32_t skillId) const;
    void SetItemLv(std::int32_t id, std::int32_t num);
    void SetCostumeLv(std::int32_t id, std::int32_t num) { SetItemLv(id, num); }
    void SetAccessoryLv(std::int32_t id, std::int32_t num) { SetItemLv(id, num); }
    void SetSpotLv(std::int32_t id, std::int32_t num) { SetItemLv(id, num); }
    void SetSkillLv(std::int32_t skillId, std::int32_t num);
    // Raises a level of category 2 to 5 and queues it for the server.
    void AddCategoryLv(std::int32_t category, std::int32_t id, std::int32_t diff);
    double CostStock(std::int32_t costType) const;
    void PayCost(std::int32_t costType, double payNum);
    // Recomputes one button against the hearts `cost`; publishes it when forced or when its level, highest
    // level or CanLvUp changed.
    void CheckLvBtnState(std::int32_t key, double cost, bool isForce);
    void CheckLvBtnStateAll(std::int32_t costType, double cost, bool isForce);
    void ResetLvUpBtnAll();
    // Creates the buttons, publishes each once and repaints the heart-paid ones on every stock change.
    void BindLvUpEvents();
    // Takes the server's item levels and publishes their texts; the growth and the buttons follow later.
    void UpdateItemLv();
    void UpdateItemDesc(std::int32_t itemId, std::int32_t lv);

    // ---- Skills and classmates ----------------------------------------------------------------------------

    // A skill's state and the whole seconds left in it (0 when open).
    struct SkillStateInfo {
        std::int32_t SkillId = 0;
        SkillConst::SkillState State = SkillConst::SkillState::Open;
        std::int32_t Sec = 0;
    };
    // A classmate's state for the heroine tab: the whole seconds left of its run or rest, its item level and
    // whether it can be used now.
    struct FriendStateInfo {
        std::int32_t FriendId = 0;
        FriendConst::FriendState State = FriendConst::FriendState::Open;
        std::int32_t Sec = 0;
        std::int32_t ItemLv = 0;
        bool IsUse = false;
    };
    // A power-up banner of a skill, the fever or a classmate power-up type.
    struct PowerUpState {
        std::int32_t Id = 0;
        bool IsActive = false;
        std::int32_t Value = 0;
        std::string Text;
    };

    // The number of skills cooling down.
    Rx::ReadOnlyReactiveProperty<std::int32_t> CoolTimeSkillNum() const { return _coolTimeSkillNum; }
    // Replay the latest item of each skill, classmate and banner. Running and cooling skills, and running and
    // resting classmates, are published once a second with their count-down.
    Rx::Observable<SkillStateInfo> OnSkillState() const { return _subSkillState; }
    Rx::Observable<FriendStateInfo> OnFriendState() const { return _subFriendState; }
    Rx::Observable<PowerUpState> OnPowerUp() const { return _subPowerUp; }

    // Start-up step 1: every skill of the table but the fever (20001), cooling until the first check.
    void InitSkill();
    // Takes the store's skill records: 20001 sets the fever end; the others their level and end times. The
    // states follow at the next check.
    void UpdateSkillState();
    // An absent time is the earliest date-time.
    void SetSkillTime(std::int32_t skillId, std::optional<Sys::DateTime> bufEndAt,
                      std::optional<Sys::DateTime> nextUsableAt);
    void CheckSkill(std::int32_t skillId, bool isForceNotify);
    void CheckSkillAll(bool isForceNotify);
    // Only an open skill: sends the use (not awaited) and stays open until the server's answer has been taken.
    bool UseSkill(std::int32_t skillId);
    bool IsRunSkill(std::int32_t skillId) const;

    // Start-up step 2: every classmate of the power-up table, open until the server's records say otherwise.
    void InitFriend();
    // Takes the store's classmate records (run end, rest end = run end + the item's cool time) and checks all.
    void UpdateFriendState();
    void UpdateUserItems() { UpdateFriendState(); }
    // Returns (power-up type, whole seconds of its run; 0 unless running).
    std::pair<std::int32_t, std::int32_t> CheckFriend(std::int32_t friendId, bool isForceNotify);
    // All classmates, then the summed power of each type and its banner, in the order the types were first met.
    void CheckFriendAll(bool isForceNotify);
    // Owned, open and no use of it waiting for the server.
    bool IsUseFriend(std::int32_t friendId) const;
    bool UseFriend(std::int32_t friendId);
    // The type's summed power is above 0.
    bool IsFriendPowerUp(std::int32_t powerUpId) const;

    // ---- Fever and battle ---------------------------------------------------------------------------------

    // The fever's record among the server's skills; not a skill of the skill buttons.
    static constexpr std::int32_t FeverSkillId = 20001;
    // Battle points gathered after a win toward one overkill.
    static constexpr double OverkillStep = 20;

    // 0 to LmrUtils::MaxFeverGage; mirrored into the in-memory save record (0 after every restart).
    Rx::ReadOnlyReactiveProperty<std::int32_t> FeverGage() const { return _feverGage; }
    Rx::ReadOnlyReactiveProperty<LmrConst::FeverState> RepFeverState() const { return _feverState; }
    bool IsFeverTime() const { return _feverState.Value() == LmrConst::FeverState::Run; }
    bool IsBattle() const { return IsFeverTime(); }
    Rx::ReadOnlyReactiveProperty<BattleConst::BattleState> RepBattleState() const { return _battleState; }
    // Seconds left in the battle; in ResultWin it may go below 0.
    Rx::ReadOnlyReactiveProperty<float> BattleSec() const { return _battleSec; }
    std::int32_t BattleLv() const;
    double BattleGageMax() const;
    bool IsBattleWin() const;
    // Not replaying: one item per 20 points gathered after a win.
    Rx::Observable<Rx::Unit> OnOverkill() const { return _subOverkill; }
    // Replaying: a won battle's bonus has been granted; a battle has just been won.
    Rx::Observable<Rx::Unit> OnWinBonus() const { return _subWinBonus; }
    Rx::Observable<Rx::Unit> OnSendWinCount() const { return _subSendWinCount; }

    // Only while Charging: diff (times the 80004 sum while that type is active), held at the maximum.
    void AddFeverGage(std::int32_t diff);
    void SetFeverGage(std::int32_t num);
    // Recomputes the fever state from the fever's end and the gauge; switches the fever light and publishes
    // the fever banner while running and at every change.
    void CheckFeverTime();
    // Starts the fever on the server (skill 20001), then empties the gauge and starts the battle. A fever the
    // server refuses keeps the gauge full and starts no battle.
    Tasks::Task<void> RunFeverTime();
    void StartBattle();
    // Negative points are ignored; times the 80004 sum while that type is active.
    void AddBattleGage(double diff);
    void UpdateBattle();
    // Restores the battle at start-up: a fever still running resumes, else a win earned before is granted.
    void LordBattle();
    void ForceBattleEnd();
    // Grants a won battle's bonus once: season-pass points, the next battle level, OnWinBonus.
    void RequestWinBonus();
    // LordBattle, then UpdateBattle in every frame.
    void BindBattleEvents();

    // ---- Bonus hearts -------------------------------------------------------------------------------------

    // A slot's heart shown or hidden; a slot's heart at a position with a level. The ad balloon uses the same
    // shapes with slot 64 and level 6.
    struct SlotShow {
        std::int32_t Slot = 0;
        bool IsShow = false;
    };
    struct SlotPos {
        std::int32_t Slot = 0;
        std::int32_t Lv = 0;
        Engine::Vector2 Pos;
    };

    static constexpr std::int32_t MoveTypeNone = 0;
    static constexpr std::int32_t MoveTypeDivision = 2;
    static constexpr float ScreenTopY = 2.5f;
    static constexpr float ScreenSidX = 4.1f;
    static constexpr float SideLimit = 3.25f;
    static constexpr float Gravity = 0.2f;  // pulls upward
    static constexpr float TimeLifeCnt = 1800.0f;
    static constexpr float DefaultScreenBtmY = -9.0f;
    static constexpr float BottomBarOffsetY = 2.15f;

    // Replay the latest item of each slot.
    Rx::Observable<SlotShow> ShowBonus() const { return _showBonus; }
    Rx::Observable<SlotPos> PosBonus() const { return _posBonus; }
    // The 64 slots as they are now.
    const std::array<Bonus, LmrConst::BonusMaxNum>& Bonuses() const { return _bonus; }
    float ScreenBtmY() const { return _screenBtmY; }

    // A tap on the heart of slot id (0 to 63; any other is ignored and earns 0); returns the hearts gained.
    double TapBonus(std::int32_t id);
    // The level of slot id; 0 outside 0 to 63.
    std::int32_t BonusLv(std::int32_t id) const;
    // The four level-5 hearts of a won battle.
    void FeverAfterBonus();
    // Launches one level-5 heart from a side (0 draws one) with a direction pattern (1, 2, else rising slowly).
    void InitDivision(std::int32_t side, std::int32_t dirPattern);
    // Ends the wave, empties the slots and schedules the next one.
    void NextBonus();
    void UpdateBonus();
    void UpdateNone();
    void UpdateDivision();
    void UpdateCommon();
    void TapDivision(std::int32_t id);
    // Scores a heart of this level that finds no free slot: its whole family at once.
    void BonusQuickScore(std::int32_t bonusLv);
    // The lowest slot without a shown heart; -1 when all 64 are shown.
    std::int32_t GetOpenSlot() const;
    // Counts the shown hearts by level into the play record (not written by itself).
    void SaveActiveBonus();
    // Brings back the counted hearts, the k-th to slot k (at most 64; a negative count reads as 0).
    void LordActiveBonus();
    Engine::Vector2 LoadRndPos();
    Engine::Vector2 LoadRndDir();
    void SetBottomY(float bottomBarY);

    // ---- Ad balloon ---------------------------------------------------------------------------------------

    static constexpr std::int32_t FluffyAdsAdvertisementId = 7;
    static constexpr std::int32_t FluffyAdsSlot = 64;
    static constexpr std::int32_t MoveTypeStay = 0;
    static constexpr std::int32_t MoveTypeAway = 2;
    static constexpr std::int32_t MoveTypeNextWait = 3;
    static constexpr float FluffyAdsStaySec = 15.0f;
    static constexpr float FluffyAdsSideLimit = 5.5f;
    // The preference holding when the balloon may appear next (device clock).
    static constexpr const char* SaveCoolTimeKey = "SaveCoolTime";

    // The position of the drawn reward in advertisement 7's lists.
    std::int32_t ChooseId() const { return _chooseId; }
    // Slot 64, level 6; the latest item of each kind replays.
    Rx::Observable<SlotShow> ShowFluffyAds() const { return _showFluffyAds; }
    Rx::Observable<SlotPos> PosFluffyAds() const { return _posFluffyAds; }
    Rx::Observable<std::int32_t> ItemFluffyAds() const { return _itemFluffyAds; }

    void LordActiveFluffyAds();
    void UpdateFluffyAds();
    void UpdateFluffyAdsStay();
    void UpdateFluffyAdsAway();
    void NextFluffyAdsWait();
    void InitPos();
    void TapFluffyAds();
    // Advertisement 7 exists, its two lists (digits only, blank pieces skipped) are as long, and the weights sum
    // above 0; each failure logged.
    bool CheckFluffyAdsExist();
    // Draws a reward by the weights and sets ChooseId; item 0 when nothing can be drawn.
    std::int32_t FluffyAdsLotteryItems();
    // A weighted draw of an index; -1 when none.
    static std::int32_t GetRandomIndex(const std::vector<std::int32_t>& weights);
    static bool CheckRewardItem(std::int32_t id);
    // The stored next time has come (a stored text that does not read as a time counts as come).
    bool FluffyAdsCoolTimeCheck() const;
    void FluffyAdsCoolTimeSet();
    Engine::Vector2 LoadRndPosFluffyAds();
    Engine::Vector2 LoadRndDirFluffyAds();

    // ---- Event and season-pass points ---------------------------------------------------------------------

    bool IsEventDuring() const { return _isEventDuring; }
    // Published at every raise, changed or not.
    Rx::ReadOnlyReactiveProperty<std::int32_t> EventPoint() const { return _eventPoint; }
    void InitEventPoint();
    // Only during an event; the count stops at 2147483647.
    void AddEventClickCount(std::int32_t diff);
    void InitPassportRate();
    // The season-pass count + rete x lv, stopping at 2147483647.
    void AddPassportPoint(std::int32_t rete, std::int32_t lv);
    void AddPassportPointTap();
    void AddPassportPointBonus();
    void AddPassportPointBattleWin();

    // ---- Server sync --------------------------------------------------------------------------------------

    // The start-up calls (the comeback hearts unless isLogin, then the home information) and, when both
    // succeeded, the send watchers. False when a call failed; the game then runs locally.
    Tasks::Task<bool> InitializeApiConnect(bool isLogin);
    // Queues a level-up (merged into the last request when that one has the same item); sent 3 s after the last.
    void RequestLvUpItem(std::int32_t itemId, std::int32_t addLvNum);
    // Sends the queue one request at a time (stopping at the first failure), then the heart totals and the home
    // information. Not forced, an empty queue sends nothing. While a send runs, another only waits for its end.
    Tasks::Task<void> LvUpItemsTask(bool isForcePolling);
    Tasks::Task<bool> LvUpItem(std::int32_t itemId, std::int32_t addLvNum, double addStockNum, double stockNum);
    // Reports the unsent hearts (zeroed before the answer: a failed report does not bring them back) and the stock.
    Tasks::Task<bool> HeartPolling();
    // Leaving the home scene: stops the watchers and sends the queue, the heart totals and the home information.
    Tasks::Task<void> WaitScheduledApi();
    // The server wins: the base level and the stock of the store's home record.
    void UpdateUserHome();
    // Layout changes: the queue goes first, then the change with the unsent hearts and the stock. Nothing is
    // sent for the costume already worn.
    Tasks::Task<bool> ChangeCostume(std::int32_t costumeId);
    Tasks::Task<bool> ChangeSpot(std::int32_t spotId);
    Tasks::Task<bool> PutAccessory(std::int32_t accessoryId, std::int32_t slotType, bool isRemove);
    Tasks::Task<bool> UseSkillSendApi(std::int32_t skillId);
    Tasks::Task<bool> UseFriendSendApi(std::int32_t friendId);
    // On the home scene and sending on its own: from InitializeApiConnect until WaitScheduledApi.
    bool IsInHomeScene() const { return _isInHomeScene; }

protected:
    // Saves the bonus hearts and the play record; nothing is sent.
    void OnApplicationQuit() override;

private:
    // ClickerModel.cpp
    void BindFrameSteps();
    void UpdateFrame();
    void CheckEverySecond();
    void UpdateAutoPow();
    // While an event runs, owning items and songs changes the event's buff rate.
    static void RecalcEventBuffRate();
    // The summed power of the running classmates of a power-up type, 0 while the type is not active.
    double ActivePowerUpSum(std::int32_t powerUpType) const;

    // ClickerModelLvUp.cpp
    // The level-up rows in table order; none before the master data are loaded.
    static std::vector<MasterData::LvUp> LvUpRows();
    // The button of `key`; null, logged, when there is none.
    std::shared_ptr<LvUpButtonInfo> FindLvUpBtn(std::int32_t key) const;

    // ClickerModelSync.cpp
    void InstallSendWatchers();
    void CheckRetrySend();
    void CheckLvUpSend();
    Tasks::Task<void> WatchComebackBonus();
    bool CanOfferComebackBonus() const;
    Tasks::Task<void> SendLvUpQueue(bool isForcePolling);
    // Moves the unsent hearts out for a send: (unsent hearts, stock); the send time is now.
    std::pair<double, double> TakeHeartsForSend();
    Tasks::Task<bool> Send(Tasks::Task<bool> call);
    Sys::DateTime NextPollingTime() const;

    // ClickerModelSkills.cpp
    // The banner text of a skill or power-up type; empty, logged once per id, for one the banner table lacks.
    std::string PowerUpDescription(std::int32_t id);

    // ClickerModelFever.cpp
    // The summed power of the running classmates of type 80004 as a factor, 1 while the type is not active.
    double PindleFactor() const;
    void SavePlayRecord();

    // ClickerModelBonus.cpp
    void ShowBonusSlot(std::int32_t slot, bool isShow);
    void PosBonusSlot(std::int32_t slot);
    // Event and season-pass points of one bonus heart.
    void AddBonusPoints();
    // -1 or +1 with equal chance.
    static std::int32_t RandomSide();

    // ClickerModelFluffyAds.cpp
    // Shows the balloon with its reward at a random start; publishes the item, the position and the shown flag.
    void PlaceFluffyAds(std::int32_t item);
    void HideFluffyAds(std::int32_t moveType, bool isPublishPos);
    // One step of the motion with a side limit; true when the balloon crossed it moving outward.
    bool MoveFluffyAds(float dt, float sideLimit);
    void PublishFluffyAdsPos();
    // The due time stored in the preference; none when absent or unreadable.
    static std::optional<Sys::DateTime> ReadCoolTime();
    static void WriteCoolTime(Sys::DateTime time);

    // Stock, powers and income.
    Rx::ReactiveProperty<double> _stock{0.0};
    Rx::ReactiveProperty<double> _diff{0.0};
    double _addStockNum = 0;
    Rx::ReactiveProperty<std::int32_t> _baseLv{0};
    Rx::ReactiveProperty<double> _tapPow{0.0};
    Rx::ReactiveProperty<double> _bonusPow{0.0};
    Rx::ReactiveProperty<double> _autoPow{0.0};
    Rx::ReactiveProperty<float> _autoCharge{0.0f};
    float _cycleAutoPow = 1.0f;
    float _lastAutoPow = 0;  // engine time of the last automatic payment
    double _growthBufTap = 0;
    double _growthBufAuto = 0;
    double _growthBufBonus = 0;
    double _growthBufSkill1 = 0;
    double _growthBufSkill2 = 0;
    double _growthBufSkill3 = 0;
    double _growthBufFever = FeverFactor;
    bool _isDebugAutoToZero = false;
    Rx::Subject<Rx::Unit> _subTap;
    Rx::Subject<Rx::Unit> _subAutoAdd;
    std::int32_t _eventTapPoint = 0;
    std::int32_t _eventHurroPoint = 0;
    // The running event's records, kept by LordRecord while an event runs.
    const EventSingle* _eventData = nullptr;
    const UserEventSingle* _userEventData = nullptr;

    // Levels and buttons.
    std::map<std::int32_t, std::shared_ptr<LvUpButtonInfo>> _lvUpBtns;
    std::vector<std::int32_t> _lvUpBtnOrder;  // the button ids in the level-up table's order
    std::map<std::int32_t, std::int32_t> _skillLv;
    std::map<std::int32_t, std::int32_t> _itemLv;
    Rx::KeyedReplaySubject<std::shared_ptr<LvUpButtonInfo>, std::int32_t> _subLvUpBtn{
        [](const std::shared_ptr<LvUpButtonInfo>& button) { return button->BtnId; }};
    Rx::KeyedReplaySubject<ItemDesc, std::int32_t> _subDesc{[](const ItemDesc& desc) { return desc.ItemId; }};

    // Skills and classmates.
    std::vector<std::int32_t> _skillIds;
    std::map<std::int32_t, SkillConst::SkillState> _skillState;
    std::map<std::int32_t, Sys::DateTime> _skillUseEnd;
    std::map<std::int32_t, Sys::DateTime> _skillCoolEnd;
    Rx::ReactiveProperty<std::int32_t> _coolTimeSkillNum{0};
    Rx::KeyedReplaySubject<SkillStateInfo, std::int32_t> _subSkillState{
        [](const SkillStateInfo& info) { return info.SkillId; }};
    Sys::DateTime _feverUseEnd = Sys::DateTime::MinValue();  // the end of the fever run (skill 20001)
    std::vector<std::int32_t> _friendIds;
    std::map<std::int32_t, FriendConst::FriendState> _friendState;
    std::map<std::int32_t, Sys::DateTime> _friendUseEnd;
    std::map<std::int32_t, Sys::DateTime> _friendCoolTime;  // only for classmates the server has a record of
    std::map<std::int32_t, std::int32_t> _friendPowerUpSum;  // power-up type -> summed power of the running ones
    std::vector<std::int32_t> _friendPowerUpOrder;           // the types in the order they were first met
    Rx::KeyedReplaySubject<FriendStateInfo, std::int32_t> _subFriendState{
        [](const FriendStateInfo& info) { return info.FriendId; }};
    Rx::KeyedReplaySubject<PowerUpState, std::int32_t> _subPowerUp{[](const PowerUpState& info) { return info.Id; }};
    std::set<std::int32_t> _missingPowerUpTexts;  // banner ids already logged as missing

    // Fever and battle.
    Rx::ReactiveProperty<std::int32_t> _feverGage{0};
    Rx::ReactiveProperty<LmrConst::FeverState> _feverState{LmrConst::FeverState::Charging};
    Rx::ReactiveProperty<BattleConst::BattleState> _battleState{BattleConst::BattleState::None};
    Rx::ReactiveProperty<float> _battleSec{0.0f};
    double _battleOverKillCnt = 0;
    Rx::Subject<Rx::Unit> _subOverkill;
    Rx::ReplaySubject<Rx::Unit> _subWinBonus;
    Rx::ReplaySubject<Rx::Unit> _subSendWinCount;

    // Bonus hearts.
    std::array<Bonus, LmrConst::BonusMaxNum> _bonus{};
    std::int32_t _moveType = MoveTypeNone;
    bool _isInit = false;
    float _bonusAddCnt = 0;  // minus the seconds still to wait for the next wave
    float _screenBtmY = DefaultScreenBtmY;
    Rx::KeyedReplaySubject<SlotShow, std::int32_t> _showBonus{[](const SlotShow& item) { return item.Slot; }};
    Rx::KeyedReplaySubject<SlotPos, std::int32_t> _posBonus{[](const SlotPos& item) { return item.Slot; }};

    // Ad balloon.
    FluffyAds _fluffyAds;
    std::int32_t _adsMoveType = MoveTypeStay;
    float _fluffyAdsStayCnt = 0;
    std::int32_t _fluffyAdsCycleSec = 0;  // minutes, despite the name
    std::optional<Sys::DateTime> _saveDateCoolTime;  // device clock; none: due
    std::int32_t _chooseId = 0;
    std::vector<std::int32_t> _chooseRewardItemId;
    std::vector<std::int32_t> _chooseRewardProbabilities;
    std::int64_t _totalProbabilitiesCheck = 0;
    Rx::KeyedReplaySubject<SlotShow, std::int32_t> _showFluffyAds{[](const SlotShow& item) { return item.Slot; }};
    Rx::KeyedReplaySubject<SlotPos, std::int32_t> _posFluffyAds{[](const SlotPos& item) { return item.Slot; }};
    Rx::KeyedReplaySubject<std::int32_t, std::int32_t> _itemFluffyAds{[](std::int32_t) { return 0; }};

    // Event and season-pass points.
    bool _isEventDuring = false;
    Rx::ReactiveProperty<std::int32_t> _eventPoint{0};
    std::int32_t _passportRateTap = 1;
    std::int32_t _passportRateBonus = 2;
    std::int32_t _passportRateBattleWin = 100;
    std::int32_t _passportCapNormal = 10;
    std::int32_t _passportCapFever = 50;

    // Server sync. The wrapper is shared with the calls under way, which may outlive the model.
    std::shared_ptr<HomeAPI> _homeAPI = std::make_shared<HomeAPI>();
    std::int32_t _pollingSec = DefaultPollingSec;
    Sys::DateTime _lastSendTime;
    Sys::DateTime _nextLvUpSend;
    std::vector<LvUpRequest> _lvUpItems;
    bool _isRequestLvItem = false;
    bool _isExecLvUpTask = false;
    bool _isGetComebackBonus = false;
    bool _isInHomeScene = false;
    std::map<std::int32_t, bool> _friendApiWait;  // classmate id -> a use is waiting for the server
};
