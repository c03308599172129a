#pragma once
// The app's entry hook, run once before the first scene loads.

class EntryPoint {
public:
    static void OnBeforeSceneLoadRuntimeMethod();
};
