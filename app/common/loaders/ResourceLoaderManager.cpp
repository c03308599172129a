/*
 * Instantiates the three loader types and offers a picture load that turns a failure into a logged
 * default.
 */
#include "app/common/loaders/ResourceLoaderManager.h"

#include <exception>

#include "app/common/ext/TaskExtension.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

// Explicit instantiation compiles every non-template member for these types here, so an error in a
// rarely used one surfaces in this file.
template class ResourceLoaderBase<Engine::Sprite>;
template class ResourceLoaderBase<Engine::Prefab>;
template class ResourceLoaderBase<Assets::TextAsset>;

Tasks::Task<Engine::SpritePtr> ResourceLoaderManager::LoadImageOrNone(std::string address, std::string what) {
    auto loaders = Instance();
    if (!loaders || address.empty()) co_return nullptr;
    Tasks::Task<Engine::SpritePtr> load = loaders->ResourceImageLoader.LoadResourceByAddress(address, true);
    co_return co_await TaskExtension::ResultOrDefault(std::move(load), std::move(what));
}
