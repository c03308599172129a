/*
 * Logs a start message, then hands the start-up work to the GameInitializer singleton.
 */
#include "app/common/EntryPoint.h"

#include "app/common/GameInitializer.h"
#include "app/common/StringExtension.h"
#include "platform/core/Debug.h"

void EntryPoint::OnBeforeSceneLoadRuntimeMethod() {
    Sys::Debug::Log(StringExtension::Green("EntryPoint開始"));
    GameInitializer::Instance()->Initialize();
}
