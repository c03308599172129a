#pragma once
// Points the master manager at the app's state: the master-data key of the server information and the display
// language of the option record. The program calls Install once, before the first master-data load.

class MasterWiring {
public:
    static void Install();
};
