/*
 * Finds a built-in resource by first asking the engine's registry and then, for pictures and
 * texts, trying files in the resource folder under a few suffixes. The path check comes before
 * both lookups, and a miss gives null rather than an exception. Templates come from the registry
 * alone.
 */
#include "app/common/loaders/BuiltinResources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetKey.h"
#include "platform/core/Exception.h"
#include "platform/engine/Application.h"

namespace fs = std::filesystem;

namespace {
// 64 * 1,048,576 = 67,108,864 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

std::optional<std::vector<std::uint8_t>> ReadIfPresent(const fs::path& file) {
    // The error_code overloads report a failed file query without throwing, so it counts as an
    // absent file and the next suffix gets its turn.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    // Tested before the read, so an oversized file is never brought into memory. This throws
    // instead of returning nothing, which also ends the suffix search.
    if (size > MaxFileBytes) throw Sys::InvalidDataException("Resource file too large: " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Stream-buffer iterators copy the raw bytes; formatted extraction would skip whitespace and
    // damage binary data.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first existing file among path + each suffix, inside the folder.
std::optional<std::pair<std::string, std::vector<std::uint8_t>>> FindFile(const std::string& path,
                                                                          std::initializer_list<const char*> suffixes) {
    // Order is priority: for "a/b" with {"", ".png"}, a file "a/b" wins over "a/b.png".
    for (const char* suffix : suffixes) {
        std::string key = path + suffix;
        auto bytes = ReadIfPresent(Assets::ResolveInside(BuiltinResources::Folder(), key));
        // The returned key gains the "Resources/" prefix because the search itself runs relative
        // to Folder().
        if (bytes) return std::make_pair("Resources/" + key, std::move(*bytes));
    }
    return std::nullopt;
}
}  // namespace

std::string BuiltinResources::Folder() { return Engine::Application::StreamingAssetsPath() + "/Resources"; }

std::shared_ptr<Engine::Sprite> BuiltinResources::LoadSprite(const std::string& path) {
    if (!Assets::IsSafeRelativePath(path)) return nullptr;
    if (auto registered = Engine::Resources::Load<Engine::Sprite>(path)) return registered;
    auto file = FindFile(path, {"", ".png"});
    if (!file) return nullptr;
    // The texture key is relative to the streaming-assets folder, where the window backend looks by default.
    return Assets::MakePictureSprite(fs::path(path).filename().string(), file->second, file->first);
}

std::shared_ptr<Assets::TextAsset> BuiltinResources::LoadText(const std::string& path) {
    if (!Assets::IsSafeRelativePath(path)) return nullptr;
    if (auto registered = Engine::Resources::Load<Assets::TextAsset>(path)) return registered;
    auto file = FindFile(path, {"", ".txt", ".csv"});
    if (!file) return nullptr;
    // The name is the last component of the requested path, without any suffix the search added.
    return std::make_shared<Assets::TextAsset>(fs::path(path).filename().string(),
                                               std::string(file->second.begin(), file->second.end()));
}

std::shared_ptr<Engine::Prefab> BuiltinResources::LoadTemplate(const std::string& path) {
    // The cast removes const without copying, so the caller shares the registered template and any
    // change to it is seen by later loads.
    return std::const_pointer_cast<Engine::Prefab>(Engine::Resources::LoadTemplate(path));
}
