/*
 * Dresses and animates the heroine and keeps the list of costume rows. InitializeAsync loads her
 * and then subscribes a per-frame step; until that runs, costumes chosen in rows wait in
 * _changeRequests. A choice goes through Select to RequestChangeCostume, and a later frame hands
 * the front request to SetCostume, which draws the curtain, changes the skin and then puts shoes
 * and hand object on top of it. Coroutines and callbacks hold a reference or a cancellation token,
 * because the view can be destroyed while they are pending.
 */
#include "app/home/costume/TabCostumeView.h"

#include <algorithm>
#include <optional>

#include "app/common/ext/TaskExtension.h"
#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/accessory/AccessoryConst.h"
#include "app/home/costume/CostumeConst.h"
#include "app/home/lumora/LumoraSkeleton.h"
#include "app/home/tabs/CollectionRows.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern matches at any position, so without this return the loop would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a00b" with "00" to "100" becomes "a100b" and the search goes on at "b".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::optional<MasterData::Costume> CostumeRow(std::int32_t costumeId) {
    if (costumeId <= 0) return std::nullopt;
    return MasterManager::Instance().Costume().GetItemById(costumeId);
}

}  // namespace

Tasks::Task<void> TabCostumeView::InitializeAsync() {
    // Taken before the first wait, so the check after the load works even when the view was
    // destroyed meanwhile.
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const std::string path =
        RuntimeData::Instance().IsTutorial() ? LumoraSkeleton::StartTemplatePath : LumoraSkeleton::TemplatePath;
    std::shared_ptr<Engine::Prefab> prefab;
    if (auto loaders = ResourceLoaderManager::Instance())
        prefab = co_await loaders->ResourceTemplateLoader.LoadResourceByAddress(path, true);
    destroyed.ThrowIfCancellationRequested();
    if (!prefab) {
        Sys::Debug::LogError("ヒロインのテンプレートがありません:" + path);
    } else {
        Engine::Ref<Engine::GameObject> heroine = Engine::Instantiate(prefab, _charParent.Get());
        heroine->GetTransform().SetLocalPosition({0, 0, 0});
        _anmLumora = heroine->GetComponentInChildren<Skeleton::SkeletonAnimation>();
        SetAnimation(CostumeConst::ANM_A1, 0);
    }
    const Engine::Ref<TabCostumeView> self(this);
    // Subscribed even when the heroine is absent, so queued requests still drain; SetCostume then
    // skips the steps that need her and still publishes the change.
    Rx::EveryUpdate()
        .Subscribe([self](const Rx::Unit&) {
            if (self) self->ApplyChangeRequests();
        })
        .AddTo(this);
}

void TabCostumeView::AddCostumeItem(const MasterData::Costume& row) {
    if (!_prefCostumeItem || !_itemParent) {
        Sys::Debug::LogError("TabCostumeView: no row template or list to add a costume to");
        return;
    }
    Engine::Ref<Engine::GameObject> object = Engine::Instantiate(_prefCostumeItem, &_itemParent->GetGameObject());
    object->GetTransform().SetLocalPosition({0, 0, 0});
    const Engine::Ref<CostumeItem> item = object->GetComponent<CostumeItem>();
    if (!item) return;
    const std::int32_t id = row.Id();
    TaskExtension::Forget(item->SetInfo(id, id == RuntimeData::Instance().SelectCostume(), row.Variation()));
    _costumeItems.push_back(item);
    const Engine::Ref<TabCostumeView> self(this);
    item->OnChangeCostume()
        .Subscribe([self](const std::pair<std::int32_t, std::int32_t>& change) {
            if (self) self->Select(change.first, change.second, true);
        })
        .AddTo(this);
    item->OnLvUpCostume()
        .Subscribe([self](const std::int32_t& costumeId) {
            if (self) self->_subLvUpCostume.OnNext(costumeId);
        })
        .AddTo(this);
}

void TabCostumeView::SortScrollItem() {
    CollectionRows::SortUnownedLast(_costumeItems, [](const CostumeItem& item) { return item.HasCostume(); });
    FitContent();
}

void TabCostumeView::FitContent() { CollectionRows::FitContent(_itemParent, _scrollRect, _costumeItems, RowSpacing); }

void TabCostumeView::Select(std::int32_t costumeId, std::int32_t variation, bool isNotify) {
    // The loop does not stop at the match, because the row chosen before must be unmarked; an id
    // that no row has leaves none selected.
    for (const auto& item : _costumeItems)
        if (item) item->Select(item->Id() == costumeId);
    FitContent();
    RequestChangeCostume(costumeId, variation, isNotify);
}

void TabCostumeView::RequestChangeCostume(std::int32_t costumeId, std::int32_t variation, bool useCurtain) {
    // This path bypasses the queue and both flags: the change is not published on OnChangeCostume,
    // and a request already queued is still applied over it later.
    if (!useCurtain) {
        TaskExtension::Forget(SetCostume(costumeId, variation, false));
        return;
    }
    _changeRequests.push_back({costumeId, variation});
}

void TabCostumeView::ApplyChangeRequests() {
    // Both flags are needed because either can outlast the other. The two waits take 1.0 second
    // together: a curtain of 1.4 seconds holds the next request through _isShowCurtain until 1.4,
    // while with one of 0.8 seconds _isChanging holds it until 1.0.
    if (_changeRequests.empty() || _isShowCurtain || _isChanging) return;
    TaskExtension::Forget(ApplyFirstRequest());
}

Tasks::Task<void> TabCostumeView::ApplyFirstRequest() {
    const Engine::Ref<TabCostumeView> self(this);
    // Set before the first wait, so the next frame's step does not start the same request again.
    _isChanging = true;
    const ChangeRequest request = _changeRequests.front();
    try {
        co_await SetCostume(request.CostumeId, request.Variation, true);
    } catch (...) {
        // A failed change is dropped too, otherwise the following frames would keep retrying it.
        // When the view itself was destroyed, self is empty and no member is touched.
        if (self) {
            _isChanging = false;
            if (!_changeRequests.empty()) _changeRequests.pop_front();
        }
        throw;
    }
    if (!self) co_return;
    if (!_changeRequests.empty()) _changeRequests.pop_front();
    _isChanging = false;
}

Tasks::Task<void> TabCostumeView::SetCostume(std::int32_t costumeId, std::int32_t variation, bool useCurtain) {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    // No costume worn (a player the server gave none): she keeps her setup look.
    if (costumeId <= 0) co_return;
    const std::optional<MasterData::Costume> costume = CostumeRow(costumeId);
    // The reduced look is also the one published. With look 1, a costume whose Variation() is 1
    // falls back to look 0 and its plain skin name, while one whose Variation() is 2 keeps look 1
    // and gets the "2" ending.
    if (!costume || costume->Variation() <= 1) variation = 0;
    if (useCurtain) {
        _isShowCurtain = true;
        if (_anmCurtain) {
            Skeleton::AnimationState& curtain = _anmCurtain->AnimationState();
            curtain.SetAnimation(0, CurtainStart, false);
            // The end animation is queued behind the start one, and its completion lowers the
            // flag. Without this entry, or without a curtain, no completion would come and the
            // queue would stall, so the flag is then lowered at once.
            if (Skeleton::TrackEntryPtr end = curtain.AddAnimation(0, CurtainEnd, false, 0)) {
                const Engine::Ref<TabCostumeView> self(this);
                end->Complete.Add([self](Skeleton::TrackEntry&) {
                    if (self) self->OnCompleteCurtain();
                });
            } else {
                _isShowCurtain = false;
            }
        } else {
            _isShowCurtain = false;
        }
        // This wait runs even without a curtain object; the token ends it with an exception when
        // the view is destroyed.
        co_await Tasks::Delay(CurtainWait, Tasks::DelayType::DeltaTime, destroyed);
    }
    if (_anmLumora && costume) {
        std::string skin = costume->SkinName().Value();
        if (variation != 0) skin += "2";
        _anmLumora->Skeleton().SetSkin(skin);
        // The reset also puts the shoe and hand slots back to their setup state, which is why
        // ChangeShoes and ChangeHandAccessory must come after it.
        _anmLumora->Skeleton().SetSlotsToSetupPose();
    }
    if (costume) _wornCostumeId = costumeId;
    ChangeShoes(costumeId, variation, RuntimeData::Instance().SelectSpot());
    ChangeHandAccessory(HandAccessory(), costumeId);
    if (useCurtain) {
        _subChangeCostume.OnNext({costumeId, variation});
        co_await Tasks::Delay(CurtainWait, Tasks::DelayType::DeltaTime, destroyed);
    }
}

void TabCostumeView::ChangeShoes(std::int32_t costumeId, std::int32_t variation, std::int32_t spotId) {
    if (!_anmLumora) return;
    const std::optional<MasterData::Costume> costume = CostumeRow(costumeId);
    if (!costume) return;
    if (costume->Variation() <= 1) variation = 0;
    const std::optional<MasterData::Spot> spot =
        spotId > 0 ? MasterManager::Instance().Spot().GetItemById(spotId) : std::nullopt;
    std::string name, back;
    if (spot && spot->ShoesType() == 2) {
        const bool second = variation != 0;
        name = second && !costume->ShoesName2().IsNullOrEmpty() ? costume->ShoesName2().Value() : costume->ShoesName1().Value();
        back = second && !costume->ShoesBack2().IsNullOrEmpty() ? costume->ShoesBack2().Value() : costume->ShoesBack1().Value();
    } else if (spot && spot->ShoesType() == 3) {
        name = costume->IndoorShoesName().Value();
        back = costume->IndoorShoesBack().Value();
    }
    Skeleton::SkeletonInstance& skeleton = _anmLumora->Skeleton();
    // A suffix is added only to a name that exists, so "boots_" gives "boots_L" and "boots_R".
    // Without a spot, or with a shoe type other than 2 and 3, all four slots get an empty name,
    // replacing the previous spot's shoes.
    skeleton.SetAttachment("00_lumora_shoes_L", name.empty() ? "" : name + "L");
    skeleton.SetAttachment("00_lumora_shoes_R", name.empty() ? "" : name + "R");
    skeleton.SetAttachment("00_lumora_shoes_L_back", back.empty() ? "" : back + "Lb");
    skeleton.SetAttachment("00_lumora_shoes_R_back", back.empty() ? "" : back + "Rb");
}

void TabCostumeView::ChangeHandAccessory(std::int32_t accessoryId, std::int32_t costumeId) {
    if (!_anmLumora || accessoryId <= 0) return;
    const std::optional<MasterData::Accessory> accessory = MasterManager::Instance().Accessory().GetAccessoryById(accessoryId);
    if (!accessory || accessory->PlacementType() != AccessoryConst::AccH) return;
    const std::optional<MasterData::Costume> costume = CostumeRow(costumeId);
    Skeleton::SkeletonInstance& skeleton = _anmLumora->Skeleton();
    skeleton.SetAttachment(AccessoryConst::BoneAccessory, accessory->AttachName().Value());
    std::string fingerA = accessory->AttachFingerA().Value(), fingerB = accessory->AttachFingerB().Value();
    if (costume && !costume->HandReplace().IsNullOrEmpty()) {
        // Each "00" in the finger names gives way to the costume's own text: "finger_00_a" with a
        // HandReplace of "07" becomes "finger_07_a".
        fingerA = ReplaceAll(fingerA, "00", costume->HandReplace().Value());
        fingerB = ReplaceAll(fingerB, "00", costume->HandReplace().Value());
    }
    skeleton.SetAttachment(AccessoryConst::BoneHandL4, fingerA);
    skeleton.SetAttachment(AccessoryConst::BoneHandL3, fingerB);
    if (costume && !costume->HandL2Parts().IsNullOrEmpty())
        skeleton.SetAttachment(AccessoryConst::BoneHandL2, costume->HandL2Parts().Value());
}

void TabCostumeView::SetAnimation(std::int32_t animeType, float /*offset*/) {
    if (!_anmLumora) return;
    const auto& table = CostumeConst::LumoraAnimeMaster();
    const auto it = table.find(animeType);
    if (it == table.end()) {
        Sys::Debug::LogError("TabCostumeView: no animation with id " + std::to_string(animeType));
        return;
    }
    Skeleton::TrackEntryPtr entry = _anmLumora->AnimationState().SetAnimation(0, it->second.AnimeName, it->second.IsLoop);
    if (!entry) return;
    const Engine::Ref<TabCostumeView> self(this);
    entry->Complete.Add([self](Skeleton::TrackEntry&) {
        if (self) self->OnCompleteAnimation();
    });
}

void TabCostumeView::SetMouthLv(std::int32_t mouthLv) {
    if (!_anmLumora) return;
    // Level 3 selects "lumora_mouth3". The level is not stored here, so it lasts only until
    // something else sets the slot, such as the slot reset in SetCostume.
    _anmLumora->Skeleton().SetAttachment(LumoraSkeleton::SlotMouth, "lumora_mouth" + std::to_string(mouthLv));
}

void TabCostumeView::SetTimeScale(float timeScale) {
    if (_anmLumora) _anmLumora->AnimationState().SetTimeScale(timeScale);
}

void TabCostumeView::ChangeLvUpBtn(const LvUpButtonInfo& info) {
    for (const auto& item : _costumeItems) {
        if (!item || item->Id() != info.BtnId) continue;
        item->SetLvUpBtnInfo(info);
        break;
    }
    FitContent();
}

void TabCostumeView::ChangeDesc(std::int32_t id, std::string desc) {
    for (const auto& item : _costumeItems) {
        if (!item || item->Id() != id) continue;
        item->SetDesc(std::move(desc));
        // The text has been moved into the row, so going on to another match would hand over a
        // moved-from string.
        break;
    }
}

std::int32_t TabCostumeView::HandAccessory() const { return RuntimeData::Instance().HandAccessory(); }
