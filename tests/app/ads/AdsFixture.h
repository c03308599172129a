#pragma once
// The rewarded-ad tests: the local game server in-process with a signed-in player, the sample master data (or a
// variant) loaded through the master wiring in English, the sound service, the scripted ad network, attribution
// and second network of platform/services, and a dialog layer with the standard dialogs and the ad confirm dialog
// placed as a scene builder places them (CommonDialogTemplates, AdsSetup).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Server/Models/AdRewardModels.h"
#include "app/ads/AdMobManager.h"
#include "app/ads/AdsConfirmDialogPresenter.h"
#include "app/ads/AdsSetup.h"
#include "app/common/ext/Utils.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/StateMaster.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "app/wiring/MasterWiring.h"
#include "framework/DialogPresenter.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "platform/services/Attribution.h"
#include "platform/services/HeadlessAdNetwork.h"
#include "platform/services/HeadlessAttribution.h"
#include "platform/services/HeadlessMediationNetwork.h"
#include "tests/app/common/MasterEndpointFixture.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/DialogTestHelper.h"

namespace AdsTest {

using Engine::GameObject;
using Services::HeadlessAdNetwork;
using TestSupport::DialogTestHelper;
namespace UI = Engine::UI;

// The ad unit id of a sample advertisement row (its Android column).
inline std::string Unit(int advertisementId) {
    return "ca-app-pub-0000000000000000/200000000" + std::to_string(advertisementId);
}

class AdsFixture : public MasterEndpointFixture {
protected:
    void SetUp() override {
        MasterEndpointFixture::SetUp();

        _network = std::make_shared<HeadlessAdNetwork>();
        Services::AdNetwork::SetBackend(_network);
        _mediation = std::make_shared<Services::HeadlessMediationNetwork>();
        Services::MediationNetwork::SetBackend(_mediation);
        _attribution = std::make_shared<Services::HeadlessAttribution>();
        Services::Attribution::SetBackend(_attribution);

        SoundManager::RegisterTemplate();
        _sound = SoundManager::Instance();
        _sound->ResourceManager = std::make_shared<SoundResourceManager>();
        _sound->Initialize();

        auto layer = UI::MakeCanvas("Dialogs");
        CommonDialogTemplates::Build(layer->GetGameObject());
        AdsSetup::RegisterTemplates();
        _confirm = AdsSetup::PlaceConfirmDialog(layer->GetGameObject());
        Step();

        SignIn();
        _scenes.current = Orvane::Network::SceneId::Gacha;
    }
    // The sample masters, with the advertisement table's rows replaced when `advertisements` is given.
    void LoadMasters(const std::string& advertisements = "", const std::string& gameConstants = "") {
        auto tables = MasterDataTest::SampleTables();
        auto replace = [&](const char* file, const std::string& json) {
            if (json.empty()) return;
            tables = MasterDataTest::Without(tables, file);
            tables.push_back({file, MasterTool::BuildTable(*MasterData::FindTableByFileName(file), json, file)});
        };
        replace("advertisements", advertisements);
        replace("game_constants", gameConstants);
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(), MasterDataTest::Archive(tables, ""));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
    }

    // The title's pre-login call, and frames until the network has started and the ads have loaded.
    void StartAds() {
        AdMobManager::Instance()->Initialize();
        Settle();
    }
    // Frames until the networks' threads have nothing left and what they posted has run (what runs may give
    // them more to do: the start creates and loads the ads).
    void Settle() {
        auto idle = [&] { return _network->Thread().Pending() == 0 && _mediation->Thread().Pending() == 0; };
        for (int round = 0; round < 20; ++round) {
            RunUntil(idle);
            Step(2);
            if (idle()) return;
        }
        ADD_FAILURE() << "the ad networks did not settle";
    }

    // The claims the server received, in order.
    std::vector<Server::Models::ReceiveAdRewardRequest> Claims() const {
        std::vector<Server::Models::ReceiveAdRewardRequest> claims;
        for (const auto& r : _server->Received())
            if (r.Path == "/advertisement/receive_ad_reward")
                claims.push_back(Utils::GetDataFromJson<Server::Models::ReceiveAdRewardRequest>(r.Json));
        return claims;
    }
    // Frames until the server has received `count` claims and their answers have been handled; false (with the
    // count seen) when it received another number.
    bool AwaitClaims(std::size_t count) {
        RunUntil([&] { return Claims().size() >= count && Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        Step(2);
        EXPECT_EQ(Claims().size(), count);
        return Claims().size() == count;
    }

    bool Muted() const {
        for (int i = 0; i < _sound->TrackCount(); ++i)
            if (_sound->Track(i)->volume != 0) return false;
        return true;
    }
    bool Unmuted() const {
        for (int i = 0; i < _sound->TrackCount(); ++i)
            if (_sound->Track(i)->volume == 0) return false;
        return true;
    }

    Engine::Ref<CommonDialogView> CommonDialogOpen() { return DialogTestHelper::TopView<CommonDialogView>(); }
    Engine::Ref<AdsConfirmDialogView> ConfirmOpen() { return DialogTestHelper::TopView<AdsConfirmDialogView>(); }
    static std::string Ticket() { return std::to_string(LmrConst::ItemAdsSkip); }
    int LastCode() const { return _resultCodes.empty() ? 0 : _resultCodes.back(); }

    std::shared_ptr<HeadlessAdNetwork> _network;
    std::shared_ptr<Services::HeadlessMediationNetwork> _mediation;
    std::shared_ptr<Services::HeadlessAttribution> _attribution;
    Engine::Ref<SoundManager> _sound;
    Engine::Ref<AdsConfirmDialogPresenter> _confirm;
};

}  // namespace AdsTest
