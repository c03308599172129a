#pragma once
// Points the sound service at the app's real services: the server information's host names, the play record
// and the option volumes of the local save records, and the Song master table. The program calls Install once,
// before the entry hook starts the sound service.

class SoundWiring {
public:
    static void Install();
};
