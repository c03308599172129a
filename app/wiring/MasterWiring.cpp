#include "app/wiring/MasterWiring.h"

#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"

void MasterWiring::Install() {
    MasterManager::MasterCryptoKey() = [] { return RuntimeData::Instance().ServerInfo.MasterCryptoKey.Value(); };
    MasterTextLanguage() = [] { return static_cast<int>(RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.Value()); };
}
