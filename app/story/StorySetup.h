#pragma once
// The stories area's registration (the story list and the story player), called by the program's start-up
// (AppSetup::Install): the "StoryList" and "StoryPlay" scenes' builders.

class StorySetup {
public:
    static void Register();
};
