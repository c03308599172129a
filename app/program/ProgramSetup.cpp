/*
 * Runs the program's registrations in one fixed sequence, with the resolver first and the service
 * wirings last. The screen areas go through their own method, which the full install also calls,
 * so both entry points register the same list of areas.
 */
#include "app/program/ProgramSetup.h"

#include "app/ads/AdsSetup.h"
#include "app/codecs/GeneratedResolver.h"
#include "app/common/scenes/AppSetup.h"
#include "app/home/HomeSetup.h"
#include "app/home/clicker/EffectTemplates.h"
#include "app/home/devtools/DevToolsSetup.h"
#include "app/pod/PodSetup.h"
#include "app/story/StorySetup.h"
#include "app/title/TitleSetup.h"
#include "app/wiring/AccountWiring.h"
#include "app/wiring/MasterWiring.h"
#include "app/wiring/NetworkWiring.h"
#include "app/wiring/SoundWiring.h"
#include "app/wiring/UtilsDialogWiring.h"

void ProgramSetup::Install(const std::string& settingsFile) {
    GeneratedResolver::Register();
    InstallScreens(settingsFile);
    AdsSetup::RegisterTemplates();
    EffectTemplates::Register();
    SoundWiring::Install();
    MasterWiring::Install();
    NetworkWiring::Install();
    AccountWiring::Install();
    UtilsDialogWiring::Install();
}

void ProgramSetup::InstallScreens(const std::string& settingsFile) {
    // The areas are passed as functions, not called here; a new area joins by adding its Register
    // to this list.
    AppSetup::Install(settingsFile, {TitleSetup::Register, HomeSetup::Register, DevToolsSetup::Register,
                                    PodSetup::Register, StorySetup::Register});
}
