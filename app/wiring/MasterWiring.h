#pragma once
// Points the master manager at the app's state (the master-data key of the server information and the display
// language of the option record) and installs the master manager as the source of the client state's lookups
// (StateMaster), the text labels (TextSetterSource), the item icons (ItemIconSource) and the resource loaders'
// table (ResourceTables, over the manager's resource wrapper). The sources read the manager at call time. The
// program calls Install once, before the first master-data load.

class MasterManager;

class MasterWiring {
public:
    // Over MasterManager::Instance().
    static void Install();
    // Over `masters`, which must outlive the installed sources (tests feed a manager of their own).
    static void Install(MasterManager& masters);
};
