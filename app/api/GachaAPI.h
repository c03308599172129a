#pragma once
// The gacha campaigns with the user's play records, draws, rates and draw history. The three callback
// operations return at once; their callback runs exactly once on the main loop after the answer was handled.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Server/Models/Models.h"
#include "framework/network/NetworkModelBase.h"

class GachaAPI : public Orvane::Network::NetworkModelBase {
public:
    template <class T>
    using List = std::shared_ptr<std::vector<std::shared_ptr<T>>>;
    using PlayCallback = std::function<void(bool, List<Server::Models::GachaItemObject>)>;
    using RateCallback =
        std::function<void(bool, List<Server::Models::GachaRateObject>, List<Server::Models::LogRateObject>)>;
    using LogsCallback = std::function<void(bool, std::int32_t, List<Server::Models::UserGachaItemLog>)>;

    Tasks::Task<bool> GetGacha();
    // The draw runs on its own wrapper, so this one may go before the answer comes.
    void PlayGacha(std::int32_t gachaGropuId, PlayCallback callback);
    void GetGachaEmissionRate(std::int32_t gachaCampaignId, RateCallback callback);
    void GetGachaLogs(std::int32_t offset, std::int32_t limit, LogsCallback callback);

private:
    static Tasks::Task<void> Play(std::shared_ptr<GachaAPI> self, std::int32_t groupId, PlayCallback callback);
    static Tasks::Task<void> Rates(std::shared_ptr<GachaAPI> self, std::int32_t campaignId, RateCallback callback);
    static Tasks::Task<void> Logs(std::shared_ptr<GachaAPI> self, std::int32_t offset, std::int32_t limit,
                                  LogsCallback callback);
};
