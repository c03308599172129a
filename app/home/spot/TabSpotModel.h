#pragma once
// The spots tab's model: every master spot row, in table order, on a replaying stream.

#include "MasterData/Tables.h"
#include "framework/ModelBase.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class TabSpotModel final : public Orvane::ModelBase {
public:
    // Publishes every master spot row (none without a spot table).
    void Initialize() override;
    Rx::Observable<MasterData::Spot> OnAddSpotItem() const { return _subAddSpotItem; }

private:
    Rx::ReplaySubject<MasterData::Spot> _subAddSpotItem;
};
