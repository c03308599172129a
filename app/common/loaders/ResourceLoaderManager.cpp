#include "app/common/loaders/ResourceLoaderManager.h"

template class ResourceLoaderBase<Engine::Sprite>;
template class ResourceLoaderBase<Engine::Prefab>;
template class ResourceLoaderBase<Assets::TextAsset>;
