/*
 * Fills the replaying stream before reporting ready, so the presenter can subscribe later and
 * still receive the rows.
 */
#include "app/home/costume/TabCostumeModel.h"

#include "app/master/MasterManager.h"

void TabCostumeModel::Initialize() {
    if (const auto& costumes = MasterManager::Instance().Costume().CostumeList())
        for (const MasterData::Costume& costume : *costumes) _subAddCostumeItem.OnNext(costume);
    SetIsInitialized(true);
}
