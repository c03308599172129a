#pragma once
// Resource keys: names and paths that come from catalogs, master data or the server. A key is resolved only
// inside a folder of ours: it must be relative, made of plain segments separated by '/', with no "." or ".."
// segment, no backslash, no drive or scheme colon and no control character.

#include <filesystem>
#include <string_view>

namespace Assets {

// A relative path of plain segments ("icons/icon_11001.png").
bool IsSafeRelativePath(std::string_view key);
// One plain segment ("catalog_1.2.3_000.hash").
bool IsSafeFileName(std::string_view name);
// folder / key; throws Sys::ArgumentException for a key that is not a safe relative path.
std::filesystem::path ResolveInside(const std::filesystem::path& folder, std::string_view key);

}  // namespace Assets
