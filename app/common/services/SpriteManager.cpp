/*
 * Finds sprites by resource path, through the asynchronous image loader, or by index in the arrays
 * authored on the template. The icon methods turn an item id into a path and hand it to GetSprite;
 * the button and tab getters share one bounds-checked lookup.
 */
#include "app/common/services/SpriteManager.h"

#include "app/common/loaders/ResourceLoaderManager.h"
#include "platform/core/Exception.h"
#include "platform/core/Debug.h"

namespace {
// With three sprites, indexes 0 to 2 pass, while -1 and 3 throw.
Engine::SpritePtr At(const std::vector<Engine::SpritePtr>& sprites, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size())
        throw Sys::ArgumentOutOfRangeException("Sprite index out of range: " + std::to_string(index));
    return sprites[static_cast<std::size_t>(index)];
}
}  // namespace

Tasks::Task<Engine::SpritePtr> SpriteManager::GetSprite(std::string spriteName) {
    auto loaders = ResourceLoaderManager::Instance();
    // Without a loader manager the result is a null sprite, which callers must accept.
    if (!loaders) co_return nullptr;
    co_return co_await loaders->ResourceImageLoader.LoadResourceByAddress(std::move(spriteName), true);
}

Tasks::Task<Engine::SpritePtr> SpriteManager::GetItemIcon(int itemId) {
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    Sys::NullableString icon = ItemIconSource::IconFileOf ? ItemIconSource::IconFileOf(itemId) : Sys::NullableString();
    if (icon.IsNullOrEmpty()) {
        Sys::Debug::LogError("アイコンファイル未解決:" + std::to_string(itemId));
        co_return nullptr;
    }
    co_return co_await GetSprite(icon.Value());
}

Tasks::Task<Engine::SpritePtr> SpriteManager::GetCostIcon(int itemId) {
    std::string path;
    switch (itemId) {
        case 11001:
        // Two ids share this picture, as 12001 and 16001 share the ticket picture below.
        case 11002: path = "icon_11001"; break;
        case 11003: path = "icon_11003"; break;
        case 12001:
        case 16001: path = "icon_system_ticket_gacha"; break;
        default: Sys::Debug::LogError("■コストアイコンの指定がありません itemId:" + std::to_string(itemId)); break;
    }
    co_return co_await GetSprite(std::move(path));
}

Engine::SpritePtr SpriteManager::GetBtnSprite(int btnType) const { return At(_sprButton, btnType); }

Engine::SpritePtr SpriteManager::GetTabSprite(int colorType, int tabSpriteType) const {
    if (colorType == 0) return At(_sprTabP, tabSpriteType);
    if (colorType == 2) return At(_sprTabW, tabSpriteType);
    return nullptr;
}
