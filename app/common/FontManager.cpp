/*
 * Settles the display language first, then links the fonts. In the editor the dynamic font is
 * replaced before linking, so the base font's fallback list receives the fresh copy.
 */
#include "app/common/FontManager.h"

#include "platform/engine/Application.h"

void FontManager::CheckLanguage() {
    auto& s = LocalSaveDataStandIn::Load;
    if (s) s();
    int language = LocalSaveDataStandIn::GetLanguageType ? LocalSaveDataStandIn::GetLanguageType()
                                                         : LocalSaveDataStandIn::MemoryLanguageType;
    // A language other than 0 is kept and nothing is saved.
    if (language != 0) return;
    if (LocalSaveDataStandIn::SetLanguageType) {
        LocalSaveDataStandIn::SetLanguageType(1);
    } else {
        LocalSaveDataStandIn::MemoryLanguageType = 1;
    }
    if (LocalSaveDataStandIn::SaveOptionSettings) LocalSaveDataStandIn::SaveOptionSettings();
}

void FontManager::Initialize() {
    CheckLanguage();
    if (Engine::Application::IsEditor() && _dynamicFont) {
        // A fresh dynamic font from the same source, so the editor never writes glyphs into the authored asset.
        _dynamicFont = std::make_shared<Assets::FontAsset>(_dynamicFont->Name(), _dynamicFont->SourceFile());
        _unloadBaseOnDestroy = true;
    }
    // Must follow the replacement above, or the list would hold the authored font. Each call
    // appends another entry.
    if (_baseFont && _dynamicFont) _baseFont->FallbackFontTable().push_back(_dynamicFont);
}

void FontManager::OnDestroy() {
    if (_unloadBaseOnDestroy) _baseFont.reset();
    Orvane::Singleton<FontManager>::OnDestroy();
}
