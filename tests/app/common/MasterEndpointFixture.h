#pragma once
// The endpoint fixture with the program's master-data wiring: the master manager installed as the runtime
// store's master source, the test's master settings, Japanese texts and a 1080 x 1920 screen. The language hook,
// the master pass phrase and the store's master source are restored at tear-down.

#include <functional>
#include <string>

#include "app/common/state/StateMaster.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "app/wiring/MasterWiring.h"
#include "platform/engine/Screen.h"
#include "tests/app/api/EndpointFixture.h"
#include "tests/framework/MasterDataTestSupport.h"

class MasterEndpointFixture : public ApiTest::EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        MasterDataTest::ScopedMasterSettings::Apply();
        _savedLanguage = MasterTextLanguage();
        _savedKey = MasterManager::MasterCryptoKey();
        MasterWiring::Install();
        Store().LocalSaveData.OptionSettings().LanguageType.SetValue(2);
        Engine::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Store().LocalSaveData.OptionSettings().LanguageType.SetValue(0);
        StateMaster::Install(nullptr);
        MasterTextLanguage() = _savedLanguage;
        MasterManager::MasterCryptoKey() = _savedKey;
        EndpointFixture::TearDown();
    }

private:
    std::function<int()> _savedLanguage;
    std::function<std::string()> _savedKey;
};
