#pragma once
// Starts the app's services before the first scene, in this order: multi-touch off, the shared random generator
// seeded with the millisecond of the local time, then the attribution, sprite, sound and font services (each
// created from its template here, and kept across scenes).

#include "framework/Singleton.h"

class GameInitializer final : public Orvane::Singleton<GameInitializer> {
public:
    void Initialize();
};
