#pragma once
// The app's three resource loaders (pictures, resource templates, texts), created with the service and kept for
// the whole run.

#include <string>

#include "app/common/loaders/ResourceLoaderBase.h"
#include "framework/Singleton.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"
#include "platform/tasks/Task.h"

class ResourceLoaderManager final : public Orvane::Singleton<ResourceLoaderManager> {
public:
    ResourceLoaderBase<Engine::Sprite> ResourceImageLoader;
    ResourceLoaderBase<Engine::Prefab> ResourceTemplateLoader;
    ResourceLoaderBase<Assets::TextAsset> ResourceTextLoader;

    // The picture at a resource path through the image loader, cached; none without the service, for an empty or
    // unlisted path, or when the load fails, which logs the warning "<what>: <error>". A cancellation goes through
    // to the caller.
    static Tasks::Task<Engine::SpritePtr> LoadImageOrNone(std::string address, std::string what);

    void ReleaseAll() {
        ResourceImageLoader.ReleaseAll();
        ResourceTemplateLoader.ReleaseAll();
        ResourceTextLoader.ReleaseAll();
    }
};
