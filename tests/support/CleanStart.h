#pragma once
// What an earlier test of the same process leaves behind for the next one, dropped through the program's own
// resets before a test starts:
// - calls still waiting in the app-wide call queue: an engine's shutdown ends their frames without their end, so
//   their places stay and every later call waits behind them (the queue's drop, as on a scene change from an
//   error dialog);
// - the player's state (the store's reset, as on a take-over) and the three local records, read again from the
//   test's own save folder (the start-up's load: defaults there, so no language or play record of an earlier
//   test);
// - the server's event and the buff rate, which the store's reset keeps on purpose (the title fetches them again,
//   and a test that sets them does not): the event holder's own reset, and the rate of no buffs.
// Called by the fixtures' SetUp once the engine's fixture has set the test's own folders.

#include "app/common/state/RuntimeData.h"
#include "framework/network/NetworkModelBase.h"

namespace TestSupport {

inline void StartClean() {
    Orvane::Network::NetworkModelBase::ResetApiRequests();
    RuntimeData& store = RuntimeData::Instance();
    store.Clear();
    store.LocalSaveData.Load();
    store.Event.Clear();
    store.UserEvent.CalcBuffRate({});
}

}  // namespace TestSupport
