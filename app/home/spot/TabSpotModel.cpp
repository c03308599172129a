/*
 * Feeds the spot table into a replaying subject, so the presenter may subscribe after Initialize
 * and still receive each row.
 */
#include "app/home/spot/TabSpotModel.h"

#include "app/master/MasterManager.h"

void TabSpotModel::Initialize() {
    if (const auto& spots = MasterManager::Instance().Spot().SpotList())
        for (const MasterData::Spot& spot : *spots) _subAddSpotItem.OnNext(spot);
    SetIsInitialized(true);
}
