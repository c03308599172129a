#pragma once
// The title area as the program runs it: the app fixture of tests/support (the program's registrations on the
// headless engine, the build's shipped data, a fresh persistent-data folder, the local game server in-process with
// its game endpoints, the build's sample content and master data) with the title tests' own helpers.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/codecs/GeneratedResolver.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/VersionConst.h"
#include "app/title/TitleSetup.h"
#include "app/wiring/MasterWiring.h"
#include "app/wiring/NetworkWiring.h"
#include "app/wiring/SoundWiring.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "framework/network/DateManager.h"
#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/json/Formatter.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/support/AppFixture.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"

namespace TitleTest {

using RecordingAudio = TestSupport::RecordingAudio;

class TitleFixture : public TestSupport::AppFixture {
protected:
    // A full-screen click: the press in the next frame, the release (and the click) in the frame after.
    static void InjectPress() { Engine::Input::InjectPress(0, {540, 960}); }
    static void InjectRelease() { Engine::Input::InjectRelease(0, {540, 960}); }
};

}  // namespace TitleTest
