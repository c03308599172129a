/*
 * Reads the stored profile id and wipes the user's data from the device. The wipe is a fixed run
 * of steps, each passed through one guard, so that a failure in one does not stop those after it.
 */
#include "app/title/debug/TitleDebugModel.h"

#include <exception>
#include <functional>
#include <string>

#include "app/api/AccountAPI.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

// A service that was never set is skipped without a log entry. Only exceptions derived from
// std::exception are caught.
void Step(const char* name, const std::function<void()>& step) {
    if (!step) return;
    try {
        step();
    } catch (const std::exception& e) {
        Sys::Debug::LogError(std::string("device wipe: ") + name + " failed: " + e.what());
    }
}

}  // namespace

std::int32_t TitleDebugModel::SelectProfileId() const {
    return Engine::PlayerPrefs::GetInt(std::string(PfSelectProfileId), 0);
}

void TitleDebugModel::ResetUser() {
    const AccountAPI::ResetServices& services = AccountAPI::Services();
    RuntimeData& store = RuntimeData::Instance();
    Step("catalog files", services.DeleteCatalogFiles);
    Step("asset bundle cache", services.ClearAssetBundleCache);
    Step("local records", [&store] {
        store.LocalSaveData.RemoveUser();
        store.LocalSaveData.RemoveOption();
        store.LocalSaveData.RemoveLocalPlayData();
    });
    Step("runtime store", [&store] { store.Clear(); });
    // Comes after the removals, since it saves a language again that they would otherwise delete.
    Step("language", services.CheckLanguage);
    Step("sound cache", services.DeleteSoundCache);
}

bool TitleDebugModel::ChangeProfile(std::int32_t /*profileId*/, const Orvane::ServerProfile& /*profile*/) { return false; }
