/*
 * Checks by its text alone that a key is a relative path of plain names, so that ResolveInside can
 * join it to a folder without stepping out of it.
 */
#include "platform/assets/AssetKey.h"

#include <string>

#include "platform/core/Exception.h"

namespace Assets {

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up pass; as negative values they would fall below
    // 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

bool IsSafeRelativePath(std::string_view key) {
    if (key.empty() || key.size() > 1024) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = key.find('/', start);
        // "a//b", "/a" and "a/" each yield an empty segment and are refused.
        std::string_view segment = key.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsSafeFileName(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::filesystem::path ResolveInside(const std::filesystem::path& folder, std::string_view key) {
    if (!IsSafeRelativePath(key)) throw Sys::ArgumentException("Not a resource key: \"" + std::string(key) + "\"");
    return folder / std::filesystem::path(std::string(key));
}

}  // namespace Assets
