#pragma once
// The sprite service: pictures by resource path through the image loader, item and cost icons, and the button
// and tab backgrounds its template carries.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/core/NullableString.h"
#include "platform/engine/Sprite.h"
#include "platform/tasks/Task.h"

// The item master's icon file of an item id (null for an unknown item), installed by the app in MasterWiring;
// unset, every item is unknown.
struct ItemIconSource {
    static inline std::function<Sys::NullableString(int itemId)> IconFileOf;
};

class SpriteManager final : public Orvane::Singleton<SpriteManager> {
public:
    static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute("Prefabs/Manager/SpriteManager"); }

    void Initialize() {}
    Tasks::Task<Engine::SpritePtr> GetSprite(std::string spriteName);
    Tasks::Task<Engine::SpritePtr> GetItemIcon(int itemId);
    Tasks::Task<Engine::SpritePtr> GetCostIcon(int itemId);
    // btnType: UIColorType (Pink 0 .. Locked 5). Sys::ArgumentOutOfRangeException outside the array.
    Engine::SpritePtr GetBtnSprite(int btnType) const;
    // colorType 0: pink tabs, 2: white tabs, other: null. tabSpriteType: L 0, C 1, R 2.
    Engine::SpritePtr GetTabSprite(int colorType, int tabSpriteType) const;

    // Authored in the template.
    std::vector<Engine::SpritePtr> _sprButton;
    std::vector<Engine::SpritePtr> _sprTabW;
    std::vector<Engine::SpritePtr> _sprTabP;
};
