#pragma once
// The app's three resource loaders (pictures, resource templates, texts), created with the service and kept for
// the whole run.

#include "app/common/loaders/ResourceLoaderBase.h"
#include "framework/Singleton.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sprite.h"

class ResourceLoaderManager final : public Orvane::Singleton<ResourceLoaderManager> {
public:
    ResourceLoaderBase<Engine::Sprite> ResourceImageLoader;
    ResourceLoaderBase<Engine::Prefab> ResourceTemplateLoader;
    ResourceLoaderBase<Assets::TextAsset> ResourceTextLoader;

    void ReleaseAll() {
        ResourceImageLoader.ReleaseAll();
        ResourceTemplateLoader.ReleaseAll();
        ResourceTextLoader.ReleaseAll();
    }
};
