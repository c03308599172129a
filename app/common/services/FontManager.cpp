#include "app/common/services/FontManager.h"

#include <exception>
#include <string>

#include "app/common/state/RuntimeData.h"
#include "platform/core/Debug.h"
#include "platform/engine/Application.h"

void FontManager::CheckLanguage() {
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    bool loaded = true;
    try {
        save.Load();
    } catch (const std::exception& e) {
        // A record file that cannot be read now stays as it is: go on with the values in memory, save nothing.
        Sys::Debug::LogError(std::string("The local records could not be loaded (") + e.what() +
                             "); going on with the values in memory");
        loaded = false;
    }
    auto& language = save.OptionSettings().LanguageType;
    if (language.Value() != 0) return;
    language.SetValue(1);
    if (loaded) save.SaveOptionSettings();
}

void FontManager::Initialize() {
    CheckLanguage();
    if (Engine::Application::IsEditor() && _dynamicFont) {
        // A fresh dynamic font from the same source, so the editor never writes glyphs into the authored asset.
        _dynamicFont = std::make_shared<Assets::FontAsset>(_dynamicFont->Name(), _dynamicFont->SourceFile());
        _unloadBaseOnDestroy = true;
    }
    if (_baseFont && _dynamicFont) _baseFont->FallbackFontTable().push_back(_dynamicFont);
}

void FontManager::OnDestroy() {
    if (_unloadBaseOnDestroy) _baseFont.reset();
    Orvane::Singleton<FontManager>::OnDestroy();
}
