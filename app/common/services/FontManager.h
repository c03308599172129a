#pragma once
// The font service: makes sure the local option record has a display language (0 becomes 1 and is saved) and
// attaches the dynamic fallback font to the base font, so glyphs the base font lacks come from the dynamic one.

#include <memory>

#include "framework/Singleton.h"
#include "platform/assets/AssetTypes.h"

class FontManager final : public Orvane::Singleton<FontManager> {
public:
    static Orvane::TemplateAttribute Template() { return Orvane::TemplateAttribute("Prefabs/Manager/FontManager"); }

    void Initialize();
    void CheckLanguage();

    // Authored in the template.
    std::shared_ptr<Assets::FontAsset> _baseFont;
    std::shared_ptr<Assets::FontAsset> _dynamicFont;

protected:
    void OnDestroy() override;

private:
    bool _unloadBaseOnDestroy = false;
};
