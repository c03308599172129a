/*
 * Logs a green start marker, then has GameInitializer bring up the app's services.
 */
#include "app/common/scenes/EntryPoint.h"

#include "app/common/scenes/GameInitializer.h"
#include "app/common/ext/StringExtension.h"
#include "platform/core/Debug.h"

void EntryPoint::OnBeforeSceneLoadRuntimeMethod() {
    Sys::Debug::Log(StringExtension::Green("EntryPoint開始"));
    GameInitializer::Instance()->Initialize();
}
