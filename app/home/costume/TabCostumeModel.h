#pragma once
// The costume tab's model: every master costume row, in table order, on a replaying stream.

#include "MasterData/Tables.h"
#include "framework/ModelBase.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

class TabCostumeModel final : public Orvane::ModelBase {
public:
    // Publishes every master costume row (none without a costume table).
    void Initialize() override;
    Rx::Observable<MasterData::Costume> OnAddCostumeItem() const { return _subAddCostumeItem; }

private:
    Rx::ReplaySubject<MasterData::Costume> _subAddCostumeItem;
};
