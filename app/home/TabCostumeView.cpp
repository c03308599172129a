/*
 * Owns the heroine's skeleton: InitializeAsync creates her from a template and starts her first
 * animation, and Select dresses her through SetCostume and ChangeShoes. The dressing and animation
 * calls all return quietly while she does not exist, so a costume chosen before InitializeAsync
 * finishes is lost, not kept for later. Each completed animation is passed on through one subject,
 * which listeners can hold across animation changes.
 */
#include "app/home/TabCostumeView.h"

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/CostumeConst.h"
#include "app/home/LumoraSkeleton.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"

Tasks::Task<void> TabCostumeView::InitializeAsync() {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    const std::string path =
        RuntimeData::Instance().IsTutorial() ? LumoraSkeleton::StartTemplatePath : LumoraSkeleton::TemplatePath;
    std::shared_ptr<Engine::Prefab> prefab;
    if (auto loaders = ResourceLoaderManager::Instance())
        prefab = co_await loaders->ResourceTemplateLoader.LoadResourceByAddress(path, true);
    // The view may have been destroyed during the load, so this check comes before its members are
    // touched.
    destroyed.ThrowIfCancellationRequested();
    if (!prefab) {
        Sys::Debug::LogError("ヒロインのテンプレートがありません:" + path);
        co_return;
    }
    Engine::Ref<Engine::GameObject> heroine = Engine::Instantiate(prefab, _charParent.Get());
    heroine->GetTransform().SetLocalPosition({0, 0, 0});
    _anmLumora = heroine->GetComponentInChildren<Skeleton::SkeletonAnimation>();
    SetAnimation(CostumeConst::ANM_A1, 0);
}

void TabCostumeView::Select(std::int32_t costumeId, std::int32_t variation, bool /*isNotify*/) {
    SetCostume(costumeId, variation);
}

void TabCostumeView::SetCostume(std::int32_t costumeId, std::int32_t variation) {
    // No costume worn (a player the server gave none): she keeps her setup look.
    if (!_anmLumora || costumeId <= 0) return;
    const auto costume = MasterManager::Instance().Costume().GetItemById(costumeId);
    if (!costume) return;
    // A costume with at most one look ignores the saved variation. With two looks and variation 1,
    // a skin named "dress" becomes "dress2"; with one look it stays "dress".
    if (costume->Variation() <= 1) variation = 0;
    std::string skin = costume->SkinName().Value();
    if (variation != 0) skin += "2";
    _anmLumora->Skeleton().SetSkin(skin);
    // The slots are reset after the skin change so that they show the new skin. The shoes must
    // follow, because the reset would undo attachments set before it.
    _anmLumora->Skeleton().SetSlotsToSetupPose();
    ChangeShoes(costumeId, variation, RuntimeData::Instance().SelectSpot());
}

void TabCostumeView::ChangeShoes(std::int32_t costumeId, std::int32_t variation, std::int32_t spotId) {
    // With no costume or no spot the shoe slots keep what they hold, unlike the unknown records
    // below, which clear them.
    if (!_anmLumora || costumeId <= 0 || spotId <= 0) return;
    const auto costume = MasterManager::Instance().Costume().GetItemById(costumeId);
    const auto spot = MasterManager::Instance().Spot().GetItemById(spotId);
    std::string name, back;
    if (costume && spot) {
        if (spot->ShoesType() == 2) {
            const bool second = variation != 0;
            // The name and the back part fall back to the first look separately, so a second look
            // may define only one of them.
            name = second && !costume->ShoesName2().IsNullOrEmpty() ? costume->ShoesName2().Value()
                                                                    : costume->ShoesName1().Value();
            back = second && !costume->ShoesBack2().IsNullOrEmpty() ? costume->ShoesBack2().Value()
                                                                    : costume->ShoesBack1().Value();
        } else if (spot->ShoesType() == 3) {
            name = costume->IndoorShoesName().Value();
            back = costume->IndoorShoesBack().Value();
        }
    }
    Skeleton::SkeletonInstance& skeleton = _anmLumora->Skeleton();
    // A shoe name "boot" gives "bootL" and "bootR", and a back name "boot" gives "bootLb" and
    // "bootRb". An empty name clears its slots instead of becoming a bare suffix; this is also the
    // result for shoe types other than 2 and 3.
    skeleton.SetAttachment("00_lumora_shoes_L", name.empty() ? "" : name + "L");
    skeleton.SetAttachment("00_lumora_shoes_R", name.empty() ? "" : name + "R");
    skeleton.SetAttachment("00_lumora_shoes_L_back", back.empty() ? "" : back + "Lb");
    skeleton.SetAttachment("00_lumora_shoes_R_back", back.empty() ? "" : back + "Rb");
}

void TabCostumeView::SetAnimation(std::int32_t animeType, float /*offset*/) {
    if (!_anmLumora) return;
    const auto& table = CostumeConst::LumoraAnimeMaster();
    const auto it = table.find(animeType);
    if (it == table.end()) return;
    Skeleton::TrackEntryPtr entry = _anmLumora->AnimationState().SetAnimation(0, it->second.AnimeName, it->second.IsLoop);
    if (!entry) return;
    Engine::Ref<TabCostumeView> self(this);
    // The handler belongs to this one track entry, so each SetAnimation adds its own. It tests the
    // view first, as the entry may complete after the view is gone.
    entry->Complete.Add([self](Skeleton::TrackEntry&) {
        if (self) self->_subEndAnimation.OnNext(Rx::Unit{});
    });
}
