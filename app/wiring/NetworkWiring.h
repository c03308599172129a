#pragma once
// Points the API call queue at the app's services: the common dialog's error dialog view, the master
// result-code table with the master and shipped texts, the scene manager, and the news dialog of the current
// scene for the dialogs' "open the notices" (found on the event bus when asked). The error dialogs take the master
// texts once the master manager reports its tables loaded (IsInitialized), the shipped texts before. The
// program calls Install once.

class MasterManager;

class NetworkWiring {
public:
    // Over MasterManager::Instance().
    static void Install();
    // Over `masters`, which must outlive the installed services (tests feed a manager of their own).
    static void Install(MasterManager& masters);
};
