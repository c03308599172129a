#include "app/common/loaders/ResourceLoaderManager.h"

#include <exception>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

template class ResourceLoaderBase<Engine::Sprite>;
template class ResourceLoaderBase<Engine::Prefab>;
template class ResourceLoaderBase<Assets::TextAsset>;

Tasks::Task<Engine::SpritePtr> ResourceLoaderManager::LoadImageOrNone(std::string address, std::string what) {
    auto loaders = Instance();
    if (!loaders || address.empty()) co_return nullptr;
    try {
        Engine::SpritePtr sprite = co_await loaders->ResourceImageLoader.LoadResourceByAddress(address, true);
        co_return sprite;
    } catch (const Sys::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Sys::Debug::LogWarning(what + ": " + address + " (" + e.what() + ")");
    }
    co_return nullptr;
}
