#pragma once
// Points the API call queue at the app's services: the common dialog's error dialog view, the master
// result-code table with the master and shipped texts, and the scene manager. The program calls Install once.

class NetworkWiring {
public:
    static void Install();
};
