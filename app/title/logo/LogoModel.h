#pragma once
// The logo screen's model: it loads the local text table shipped with the app.

#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class LogoModel final : public Orvane::ModelBase {
public:
    // The shipped local masters, loaded once per run (MasterManager::InitializeLocalAsync); its answer.
    Tasks::Task<bool> InitializeAsync();
};
