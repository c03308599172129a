#pragma once
// The font service: makes sure the local option record has a display language (0 becomes 1 and is saved) and
// attaches the dynamic fallback font to the base font, so glyphs the base font lacks come from the dynamic one.

#include <functional>
#include <memory>

#include "framework/Singleton.h"
#include "platform/assets/AssetTypes.h"

// The local save records as the font service needs them, until the app's local save data are wired in: load the
// records, read and set the option record's language, save the option record. Unset hooks keep an in-memory
// record (language 0 until set).
struct LocalSaveDataStandIn {
    static inline std::function<void()> Load;
    static inline std::function<int()> GetLanguageType;
    static inline std::function<void(int)> SetLanguageType;
    static inline std::function<void()> SaveOptionSettings;
    static inline int MemoryLanguageType = 0;
};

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
