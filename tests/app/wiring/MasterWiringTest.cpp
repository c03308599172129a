#include "app/wiring/MasterWiring.h"

#include <gtest/gtest.h>

#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"

TEST(MasterWiringTest, TheMasterManagerReadsTheServerKeyAndTheDisplayLanguage) {
    const auto previousKey = MasterManager::MasterCryptoKey();
    const auto previousLanguage = MasterTextLanguage();
    MasterWiring::Install();
    RuntimeData::Instance().ServerInfo.MasterCryptoKey = "server-key";
    RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(2);
    EXPECT_EQ(MasterManager::MasterCryptoKey()(), "server-key");
    EXPECT_EQ(MasterTextLanguage()(), 2);
    RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.SetValue(0);
    RuntimeData::Instance().ServerInfo.MasterCryptoKey = nullptr;
    MasterManager::MasterCryptoKey() = previousKey;
    MasterTextLanguage() = previousLanguage;
}
