#pragma once
// The loader of one asset type: resource path -> id through the resource table (the master manager's resource
// wrapper, installed by the app's wiring), then by the entry's storage type from the addressable-asset system (0)
// or the built-in resources (2); results are cached by id when asked. A path the table does not list loads
// nothing (the table logs it), never the row of id 0 in its place.
// Paths from the table are resource keys: one that is not a safe relative path loads nothing (logged).
// Main thread only.

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ext/RoutineAsyncExtensions.h"
#include "app/common/loaders/BuiltinResources.h"
#include "app/common/loaders/ResourceTable.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetKey.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Task.h"

enum class ResourceExtensionType { Png = 0, Prefab = 1, Txt = 2, Csv = 3, Mp4 = 4 };

template <class T>
class ResourceLoaderBase {
public:
    std::string ResourceExtension = ".png";

    ResourceExtensionType GetResourceExtensionType() const { return _resourceExtensionType; }
    void SetResourceExtensionType(ResourceExtensionType type) { _resourceExtensionType = type; }

    // Null for an empty path or one the resource table does not list (logged).
    Tasks::Task<std::shared_ptr<T>> LoadResourceByAddress(std::string resourcePath, bool useCache) {
        if (resourcePath.empty()) co_return nullptr;
        auto table = ResourceTables::Current();
        std::optional<int> id = table ? table->Path2Id(resourcePath) : std::nullopt;
        if (!id) {
            if (!table) Sys::Debug::Log("■resource_datasマスタに登録がないファイル:" + resourcePath);
            co_return nullptr;
        }
        co_return co_await LoadResource(*id, useCache);
    }

    Tasks::Task<std::shared_ptr<T>> LoadResource(int id, bool useCache) {
        if (auto it = _resourceDic.find(id); it != _resourceDic.end()) co_return it->second;
        auto table = ResourceTables::Current();
        std::optional<ResourceEntry> entry = table ? table->TryGetById(id) : std::nullopt;
        if (!entry || entry->Path.IsNullOrEmpty()) co_return nullptr;
        const std::string path = entry->Path.Value();
        if (!Assets::IsSafeRelativePath(path)) {
            Sys::Debug::LogError("Not a resource key: " + path);
            co_return nullptr;
        }
        std::shared_ptr<T> result;
        if (entry->Type == static_cast<int>(ResourceStorageType::Addressable)) {
            result = co_await Assets::Addressables::LoadAssetAsync<T>(path);
        } else if (entry->Type == static_cast<int>(ResourceStorageType::Builtin)) {
            std::shared_ptr<Engine::ResourceRequest> request = BuiltinResources::LoadAsync<T>(path);
            co_await RoutineAsyncExtensions::GetAwaiter(request);
            if (std::exception_ptr error = request->Error()) std::rethrow_exception(error);
            result = std::dynamic_pointer_cast<T>(request->GetAsset());
        }
        if (useCache) {
            // Another load of the same id may have finished first: callers see one cached object.
            if (auto it = _resourceDic.find(id); it != _resourceDic.end()) co_return it->second;
            _originDic[id] = entry->Type;
            _resourceDic[id] = result;
        }
        co_return result;
    }

    // Every id at once, cached; results in the order of the ids.
    Tasks::Task<std::vector<std::shared_ptr<T>>> LoadResource(std::vector<int> loadIds) {
        std::vector<Tasks::Task<std::shared_ptr<T>>> tasks;
        tasks.reserve(loadIds.size());
        for (int id : loadIds) tasks.push_back(LoadResource(id, true));
        co_return co_await Tasks::WhenAll(std::move(tasks));
    }

    void ReleaseAll() {
        if (!_resourceDic.empty()) {
            for (const auto& [id, asset] : _resourceDic)
                if (asset) Release(_originDic[id], asset);
            _originDic.clear();
            _resourceDic.clear();
        }
        Sys::Debug::Log("<color=yellow>S3のアセット全解放</color>");
    }

    void Release(int origin, const std::shared_ptr<T>& asset) {
        (void)origin;
        (void)asset;
    }

    std::size_t CachedCount() const { return _resourceDic.size(); }

private:
    [[maybe_unused]] bool _isInitialized = false;
    ResourceExtensionType _resourceExtensionType = ResourceExtensionType::Png;
    std::map<int, std::shared_ptr<T>> _resourceDic;
    std::map<int, int> _originDic;
};
