/*
 * Checks an address with the locator before loading, then files the loaded asset in one of two
 * static lists. Each list is emptied by its own release method, so the isRelease flag given at
 * load time decides which call lets the asset go.
 */
#include "app/common/loaders/AddressablesUtil.h"

namespace Brenvo::Common::Util {

bool AddressablesUtil::AddressableResourceExists(const std::string& key) {
    std::vector<Assets::LocationPtr> locations;
    return Assets::Addressables::Locate(key, locations);
}

Tasks::Task<std::shared_ptr<Engine::Sprite>> AddressablesUtil::LoadSpriteAsync(std::string address, bool isRelease) {
    if (!AddressableResourceExists(address)) {
        Sys::Debug::LogWarning("アドレスが見つかりません：" + address);
        co_return nullptr;
    }
    // The address is moved away here, so it must not be read afterwards. The asset is recorded
    // before the cast: one that is not a sprite returns null but stays held until its list is
    // released.
    auto asset = co_await Assets::Addressables::LoadAssetObjectAsync(std::move(address));
    (isRelease ? m_ReleaseHandles : m_CacheHandles).push_back(AssetHandle{asset});
    co_return std::dynamic_pointer_cast<Engine::Sprite>(asset);
}

void AddressablesUtil::ReleaseAddressables() {
    // Drops only this list's share; an asset still referenced elsewhere lives on.
    for (auto& h : m_ReleaseHandles) h.Release();
    m_ReleaseHandles.clear();
}

void AddressablesUtil::ReleaseCacheAssets() {
    for (auto& h : m_CacheHandles) h.Release();
    m_CacheHandles.clear();
}

}  // namespace Brenvo::Common::Util
