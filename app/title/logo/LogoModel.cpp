/*
 * Passes the load on to the shared MasterManager and returns its answer.
 */
#include "app/title/logo/LogoModel.h"

#include "app/master/MasterManager.h"

Tasks::Task<bool> LogoModel::InitializeAsync() { co_return co_await MasterManager::Instance().InitializeLocalAsync(); }
