#pragma once
// Everything the program registers before it boots, in one place for app/main.cpp and the app tests: the
// generated JSON resolver, AppSetup::Install with the screen areas, the ad and effect templates, and the wirings
// between the services (sound, master data, network, account).

#include <string>

class ProgramSetup {
public:
    // `settingsFile` is the framework settings file (its folder also holds the audio key).
    static void Install(const std::string& settingsFile);
    // Only AppSetup::Install with every screen area of the program, for tests of the scene plumbing that bring
    // their own wirings.
    static void InstallScreens(const std::string& settingsFile);
};
