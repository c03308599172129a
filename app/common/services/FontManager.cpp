#include "app/common/services/FontManager.h"

#include "app/common/state/RuntimeData.h"
#include "platform/engine/Application.h"

void FontManager::CheckLanguage() {
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    save.Load();
    auto& language = save.OptionSettings().LanguageType;
    if (language.Value() != 0) return;
    language.SetValue(1);
    save.SaveOptionSettings();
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
