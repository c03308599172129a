/*
 * Wires a menu of developer shortcuts to the systems they act on. Initialize collects the story
 * titles before BindButtons, because the story button takes its first label from them;
 * OnInitializedScene later links the songs tab's streams to the view. Item grants end in
 * DebugModel::AddItemNum, and the song and item walks first pass their rows through CheckSong or
 * CheckItem. Taps and bonuses go to the ClickerPresenter found at that moment. The walks that wait
 * stop through a cancellation token, since the presenter may be destroyed in between.
 */
#include "app/home/debug/DebugPresenter.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/common/ext/TaskExtension.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"

namespace {

using Scene = SceneConst::Scene;

constexpr int BonusRounds = 64;
constexpr int TapsFew = 100;
constexpr int TapsMany = 10000;

// The offsets of an item's texts after its name (the item id): its description, a costume's second look's name
// and a song's rights line.
constexpr std::int32_t TextDescription = 5000;
constexpr std::int32_t TextCostume2nd = 1000;
constexpr std::int32_t TextSongRights = 6000;

void Fault(const std::string& message, std::int32_t value) { Sys::Debug::LogError(message + std::to_string(value)); }

bool HasText(std::int32_t id) { return MasterManager::Instance().Text().Contains(id); }

bool HasHomeTalk(std::int32_t itemId) {
    for (const MasterData::HomeTalk& talk : MasterManager::Instance().HomeTalk().HomeTalkList())
        if (talk.Condition() == itemId) return true;
    return false;
}

// A song row's master checks, each fault logged: whether it may be granted.
bool CheckSong(std::int32_t id) {
    bool sound = true;
    // Song ids come from the song table, so their presence in the item table has to be checked as
    // well. The checks do not stop at the first fault, so one press logs everything a row lacks.
    if (!MasterManager::Instance().Item().HasKey(id)) {
        Fault("●itemsに アイテム名がありません ", id);
        sound = false;
    }
    if (!HasText(id + TextDescription)) {
        Fault("●textsに アイテム説明がありません ", id + TextDescription);
        sound = false;
    }
    if (!HasText(id + TextSongRights)) {
        Fault("●textsに 楽曲権利表記がありません ", id + TextSongRights);
        sound = false;
    }
    // This fault is only logged: a song without a talk of its own may still be granted, so the
    // result stays as it was.
    if (!HasHomeTalk(id)) Fault("●home_talksに 専用ボイス指定がありません", id);
    return sound;
}

// An item row's master checks (costumes, accessories and spots), each fault logged: whether it may be granted.
bool CheckItem(std::int32_t id) {
    MasterManager& masters = MasterManager::Instance();
    bool sound = true;
    if (!HasText(id)) {
        Fault("●textsに アイテム名がありません ", id);
        sound = false;
    }
    // Text ids are derived from the item id: for item 30001 the description is text 35001 and, if
    // it is a costume, the second look's name is text 31001.
    if (!HasText(id + TextDescription)) {
        Fault("●textsに アイテム説明がありません ", id + TextDescription);
        sound = false;
    }
    if (!masters.LvUp().Contains(id)) {
        Fault("●lv_upsに 効果情報がありません ", id);
        sound = false;
    }
    if (!HasHomeTalk(id)) Fault("●home_talksに 専用ボイス指定がありません", id);
    // The category decides which table must hold the row. Returning false at once skips no check,
    // as none follows the switch; ids of other categories are judged by the checks above alone.
    switch (LmrConst::CategoryOf(id)) {
        case LmrConst::CategoryCostume:
            if (!HasText(id + TextCostume2nd)) {
                Fault("●textsに 衣装2ndネームがありません ", id + TextCostume2nd);
                sound = false;
            }
            if (!masters.Costume().Contains(id)) {
                Fault("●costumesに 衣装情報がありません ", id);
                return false;
            }
            break;
        case LmrConst::CategoryAccessory:
            if (!masters.Accessory().Contains(id)) {
                Fault("●accessorysに 小物情報がありません ", id);
                return false;
            }
            break;
        case LmrConst::CategorySpot:
            if (!masters.Spot().Contains(id)) {
                Fault("●spotsに スポット情報がありません ", id);
                return false;
            }
            break;
        default:
            break;
    }
    return sound;
}

template <class Row>
std::vector<std::int32_t> IdsOf(const std::optional<std::vector<Row>>& rows) {
    // The ids are copied out so that a walk holds no reference into the master list while it waits
    // for the server; an absent list gives an empty walk.
    std::vector<std::int32_t> ids;
    if (rows) {
        ids.reserve(rows->size());
        for (const Row& row : *rows) ids.push_back(row.Id());
    }
    return ids;
}

Engine::Ref<ClickerPresenter> Clicker() { return Orvane::Events::GetReference<ClickerPresenter>(); }

}  // namespace

void DebugPresenter::Initialize() {
    if (_model) _model->Initialize();
    if (_view) _view->Initialize();
    InitStoryTitles();
    BindButtons();
    SetIsInitialized(true);
}

void DebugPresenter::BindButtons() {
    if (!_view) return;
    const Engine::Ref<DebugPresenter> self(this);
    // Runs the step while the presenter lives.
    const auto bind = [this, self](std::int32_t id, const std::string& label, std::function<void(DebugPresenter&)> step) {
        // The stored action captures self and its step but not this, which bind uses just to reach
        // the view while binding.
        _view->SetDebugAction(id, label, [self, step = std::move(step)] {
            if (self) step(*self);
        });
    };
    bind(0, "曲全開放", [](DebugPresenter& p) { p.UnlockSongs(); });
    bind(1, "アイテム全開放", [](DebugPresenter& p) { TaskExtension::Forget(p.UnlockItems()); });
    bind(2, "同級生取得x5", [](DebugPresenter& p) { TaskExtension::Forget(p.AddClassmates()); });
    bind(3, "HurroHurro最大", [](DebugPresenter& p) { TaskExtension::Forget(p.AddBonusHearts()); });
    bind(4, "オリーブ(無償)入手", [](DebugPresenter& p) { TaskExtension::Forget(p.Grant(LmrConst::ItemGemF, 3000)); });
    bind(5, "オリーブの種入手", [](DebugPresenter& p) { TaskExtension::Forget(p.Grant(LmrConst::ItemPoint, 1000)); });
    bind(6, "スキップチケット入手", [](DebugPresenter& p) { TaskExtension::Forget(p.Grant(LmrConst::ItemAdsSkip, 100)); });
    bind(7, "Hurro10億", [](DebugPresenter&) {
        if (auto clicker = Clicker()) clicker->AddStock(1e9);
    });
    bind(8, "DorsenゲージMAX", [](DebugPresenter&) {
        RuntimeData::Instance().LocalSaveData.FeverGage = LmrUtils::MaxFeverGage();
        if (auto clicker = Clicker()) clicker->LordRecord();
    });
    // Shared by the binding and the press, which reads it after the flip: a button showing False
    // shows True after one press.
    const auto costumeLabel = [] { return std::string("衣装ver2:") + (LmrUtils::IsDebugCostume2nd() ? "True" : "False"); };
    bind(DbgCostume2nd, costumeLabel(), [costumeLabel](DebugPresenter& p) {
        LmrUtils::SetIsDebugCostume2nd(!LmrUtils::IsDebugCostume2nd());
        p._view->SetDebugLabel(DbgCostume2nd, costumeLabel());
    });
    bind(12, "オートoff/on", [](DebugPresenter&) {
        if (auto clicker = Clicker()) clicker->DebugAutoToZero();
    });
    bind(13, "MouthTestに遷移", [](DebugPresenter&) {
        if (auto clicker = Clicker()) TaskExtension::Forget(clicker->ChangeSceneHomeToOther(Scene::MouthTest));
    });
    bind(14, "カットインEDITに遷移", [](DebugPresenter&) {
        if (auto manager = SceneManager::Instance()) manager->ChangeScene(Scene::CutInEdit, true);
    });
    const auto taps = [](int count) {
        // All taps run inside the one press with no frame between them. The ClickerPresenter is
        // looked up again for each tap, so the loop copes with it disappearing midway.
        for (int i = 0; i < count; ++i)
            if (auto clicker = Clicker()) clicker->ScreenTap({0, 0});
    };
    bind(15, "100タップ", [taps](DebugPresenter&) { taps(TapsFew); });
    bind(16, "10000タップ", [taps](DebugPresenter&) { taps(TapsMany); });
    bind(DbgStoryLabel, StoryTitle(_selectStoryId), [](DebugPresenter& p) { p.NextStory(); });
    bind(18, "ストーリーに遷移", [](DebugPresenter& p) {
        // Stored negated, and before the scene change is requested: story 70001 is saved as
        // -70001.
        RuntimeData::Instance().LocalSaveData.LocalPlayData().SelectStory = -p._selectStoryId;
        if (auto manager = SceneManager::Instance()) manager->ChangeScene(Scene::StoryPlay, true);
    });
}

void DebugPresenter::OnInitializedScene() {
    if (auto sound = SoundManager::Instance()) TaskExtension::Forget(sound->ReloadTracks());
    auto songs = Orvane::Events::GetReference<TabSongPresenter>();
    if (!songs || !songs->_model || !_view) return;
    const Engine::Ref<DebugView> view = _view;
    // Each value reaches the panel only while it is active.
    songs->OnDanceLog()
        .Subscribe([view](const DanceLog& log) {
            // The handlers hold the view rather than the presenter, while AddTo ties the
            // subscription to the presenter. A log without a key is shown with an empty one.
            if (view && view->IsShowDanceLog()) view->SetDanceLog(log.IsDance, log.Msec, log.ClockMsec, log.Key.value_or(""));
        })
        .AddTo(this);
    songs->OnBpm()
        .Subscribe([view](const float& bpm) {
            if (view && view->IsShowDanceLog()) view->SetBpm(bpm);
        })
        .AddTo(this);
    songs->OnSetOffset()
        .Subscribe([view](const std::int32_t& offset) {
            if (view && view->IsShowDanceLog()) view->SetDanceOffset(offset);
        })
        .AddTo(this);
    songs->OnStartADX()
        .Subscribe([view](const StartAdx& start) {
            if (view && view->IsShowDanceLog()) view->SetStartTiming(start.Offset, start.ClockMsec);
        })
        .AddTo(this);
    songs->DanceMsec()
        .Subscribe([view](const std::int32_t& msec) {
            if (view && view->IsShowDanceLog()) view->SetDanceMsec(msec);
        })
        .AddTo(this);
}

void DebugPresenter::SwitchDebugMenu() {
    if (_view) _view->SwitchDebugMenu();
}

void DebugPresenter::ShowDebugMenu(bool /*isShow*/) {
    if (_view) _view->Show(false);
}

void DebugPresenter::AddItemNum(std::int32_t itemId, std::int32_t num) {
    Sys::Debug::Log("デバッグアイテム追加:" + std::to_string(itemId) + " add:" + std::to_string(num));
    // No master checks like those of the walks are made here; the model itself drops a zero count
    // or an unknown id.
    if (_model) TaskExtension::Forget(_model->AddItemNum(itemId, num));
}

void DebugPresenter::UnlockSong(std::int32_t songId) {
    if (!RuntimeData::Instance().HasSong(songId) && _model) TaskExtension::Forget(_model->AddItemNum(songId, 1));
}

void DebugPresenter::InitStoryTitles() {
    _storyTitles.clear();
    const auto& texts = MasterManager::Instance().Text().TextList();
    if (!texts) return;
    for (const MasterData::Text& text : *texts) {
        const std::int32_t id = text.Id();
        // The scan expects ascending ids: it ends at the first one above 71000, so a title listed
        // after that would be missed, and the last id stored is taken as the highest. A null title
        // is kept as an empty one and still counts.
        if (id < StoryTitleFirst) continue;
        if (id > StoryTitleLast) break;
        const Sys::NullableString title = text.Ja();
        _storyTitles[id] = title.IsNull() ? std::string() : std::string(title.Value());
        _lastStoryId = id;
    }
}

std::string DebugPresenter::StoryTitle(std::int32_t storyId) const {
    const auto found = _storyTitles.find(storyId);
    return found == _storyTitles.end() ? std::string() : found->second;
}

void DebugPresenter::NextStory() {
    ++_selectStoryId;
    // The id advances by one whether or not a title exists, so a gap shows an empty label. With
    // 70003 as the last id, presses from 70001 give 70002, 70003 and then 70001 again; 70000 is
    // collected but not reached. Without any titles the selection stays at 70001.
    if (_selectStoryId > _lastStoryId) _selectStoryId = FirstStoryId;
    if (_view) _view->SetDebugLabel(DbgStoryLabel, StoryTitle(_selectStoryId));
}

void DebugPresenter::UnlockSongs() {
    for (std::int32_t id : IdsOf(MasterManager::Instance().Song().SongList())) {
        if (CheckSong(id)) {
            // The grant is started and not awaited, so the loop goes straight on to the next song;
            // as nothing suspends here, no cancellation token is needed.
            UnlockSong(id);
        } else {
            Sys::Debug::LogError("●楽曲ID" + std::to_string(id) + ":のマスタ設定に不備があるために楽曲付与しません。");
        }
    }
}

Tasks::Task<void> DebugPresenter::Grant(std::int32_t itemId, std::int32_t count) {
    const Engine::Ref<DebugModel> model = _model;
    if (!model) co_return;
    co_await model->AddItemNum(itemId, count);
}

Tasks::Task<void> DebugPresenter::UnlockItems() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const Engine::Ref<DebugModel> model = _model;
    for (std::int32_t id : IdsOf(MasterManager::Instance().Item().ItemList())) {
        // Both bounds belong to the walk, so 30000 and 60000 are included. The break relies on
        // ascending ids: after the first one above 60000 nothing more is looked at.
        if (id < UnlockItemFirst) continue;
        if (id > UnlockItemLast) break;
        if (!CheckItem(id)) {
            Sys::Debug::LogError("●アイテムID" + std::to_string(id) + ":のマスタ設定に不備があるためにアイテム付与しません。");
            continue;
        }
        // Tested after the row's checks, so even without a model the faults found before the first
        // acceptable row are logged. It is repeated for each id because the model can go during a
        // wait.
        if (!model) co_return;
        co_await model->AddItemNum(id, 1);
        // A destroyed presenter stops the walk here, before the next id is sent; grants already
        // made remain.
        destroyed.ThrowIfCancellationRequested();
    }
}

Tasks::Task<void> DebugPresenter::AddClassmates() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const Engine::Ref<DebugModel> model = _model;
    std::vector<std::int32_t> ids;
    // Friend ids serve directly as item ids and skip CheckItem; the model drops those the item
    // table lacks.
    for (const MasterData::Friend& row : MasterManager::Instance().Friend().FriendList()) ids.push_back(row.Id());
    for (std::int32_t id : ids) {
        if (!model) co_return;
        co_await model->AddItemNum(id, 5);
        destroyed.ThrowIfCancellationRequested();
    }
}

Tasks::Task<void> DebugPresenter::AddBonusHearts() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    for (int round = 0; round < BonusRounds; ++round) {
        if (auto clicker = Clicker()) clicker->DebugAddBonus();
        // The wait spreads the bonuses over frames and ends the loop when the presenter is
        // destroyed. A round that finds no ClickerPresenter still uses up its frame.
        co_await Tasks::NextFrame(destroyed);
    }
}
