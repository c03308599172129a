#pragma once
// The music player area's registration, called by the program's start-up (AppSetup::Install): the playlist
// row's template and the "LmrPod" scene's builder.

class PodSetup {
public:
    static void Register();
};
