#pragma once
// The news dialog's tests: the local game server in-process with articles of the test's own, the sample master
// data loaded through the master wiring, the call queue wired as the program wires it (NetworkWiring: the error
// dialog of the scene's standard dialogs, the scene manager's current scene, "open the notices"), and a scene
// whose builder places the standard dialogs and the news dialog with the program's builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/StateMaster.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "app/news/NoticeDialogBuilder.h"
#include "app/news/NoticeDialogPresenter.h"
#include "app/wiring/MasterWiring.h"
#include "app/wiring/NetworkWiring.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "tests/app/common/MasterEndpointFixture.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/DialogTestHelper.h"

namespace NewsTest {

using TestSupport::DialogTestHelper;

// An article of the server; the body is "Body " followed by the id.
inline DevServer::Article Article(std::int32_t id, std::int32_t category, std::string title,
                                  std::optional<Sys::DateTime> startAt = std::nullopt, bool forced = false) {
    DevServer::Article a;
    a.Id = id;
    a.Category = category;
    a.Title = std::move(title);
    a.StartAt = startAt;
    a.IsForceDisplay = forced;
    a.Body = "Body " + std::to_string(id);
    return a;
}

class NewsFixture : public MasterEndpointFixture {
protected:
    void SetUp() override {
        MasterEndpointFixture::SetUp();
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(),
                                  MasterDataTest::Archive(MasterDataTest::SampleTables(), ""));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
        // The shipped local texts of the build (the error dialogs' buttons and maintenance texts).
        _savedStreaming = Engine::Application::StreamingAssetsPath();
        Engine::Application::SetStreamingAssetsPath(std::string(CLIENT_BINARY_DIR) + "/streaming");
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeLocalAsync()));
        ASSERT_TRUE(MasterManager::Instance().IsInitialized());
        // The program's wiring of the call queue, in place of the endpoint tests' stand-ins.
        NetworkWiring::Install();
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : Log().Entries()) std::cerr << "log: " << e.message << "\n";
        Engine::Application::SetStreamingAssetsPath(_savedStreaming);
        MasterEndpointFixture::TearDown();
    }

    // Loads the scene as its registration builds it (the standard dialogs and the news dialog under its root),
    // waits for the news presenter and makes the scene current, as the scene's own presenter does.
    void Enter(SceneConst::Scene scene) {
        AppSetup::RegisterScene(scene, [](Engine::GameObject& root) {
            CommonDialogTemplates::Build(root);
            NoticeDialogBuilder::Build(root);
        });
        const auto before = Presenter();  // the scene's until the load has replaced it
        Engine::SceneManager::LoadScene(SceneConst::Name(scene));
        ASSERT_TRUE(RunUntil([&] { return Presenter() && Presenter() != before && Presenter()->IsInitialized(); }));
        SceneManager::Instance()->SetCurrentScene(Engine::FindObjectOfType<Orvane::SceneBase>(), scene);
    }
    // Makes another scene current without building it.
    static void Pretend(SceneConst::Scene scene) {
        SceneManager::Instance()->SetCurrentScene(Engine::FindObjectOfType<Orvane::SceneBase>(), scene);
    }

    static Engine::Ref<NoticeDialogPresenter> Presenter() { return Orvane::Events::GetReference<NoticeDialogPresenter>(); }
    static Engine::Ref<NoticeDialogView> View() {
        auto presenter = Presenter();
        return presenter ? presenter->_view : Engine::Ref<NoticeDialogView>();
    }

    // Frames until no call is queued or running.
    void Settle() {
        RunUntil([] { return Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        Step(2);
    }

    // A press and a release on the middle of the widget as the last frame drew it, a frame each: the tap goes
    // through the event system's hit test, so the widget must be shown and on top there.
    void Tap(const Engine::Component& widget) {
        Step();
        const Engine::Vector2 point = Engine::RectTransform::Require(widget.GetTransform()).ScreenRect().Center();
        Engine::Input::InjectPress(0, point);
        Step();
        Engine::Input::InjectRelease(0, point);
        Step();
    }

    // The shown rows as (title, time), top first.
    static std::vector<std::pair<std::string, std::string>> Rows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& item : View()->Items())
            if (item && item->GetGameObject().ActiveSelf())
                rows.emplace_back(item->_tetTitle->GetText(), item->_txtTime->GetText());
        return rows;
    }

    // The paths of the news calls the server received, in order, each with its news id when it names one.
    std::vector<std::string> NewsCalls() const {
        std::vector<std::string> calls;
        for (const auto& r : _server->Received()) {
            if (r.Path.rfind("/news/", 0) != 0) continue;
            std::string call = r.Path;
            const auto at = r.Json.find("\"news_id\":");
            if (at != std::string::npos) call += " " + r.Json.substr(at + 10, r.Json.find_first_of(",}", at) - at - 10);
            calls.push_back(call);
        }
        return calls;
    }
    // The news calls after the first `count`.
    std::vector<std::string> NewsCallsSince(std::size_t count) const {
        auto calls = NewsCalls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(count, calls.size())));
        return calls;
    }
    static std::int32_t ReadStatus(std::int32_t id) {
        for (const auto& n : Store().NewsObjects.Data())
            if (n->Id == id) return n->ReadStatus;
        return -1;
    }

    // The next protocol call fails with this server code.
    void FailNextCall(int resultCode) {
        DevServer::Fault fault;
        fault.ResultCode = resultCode;
        _server->InjectNext(fault);
    }
    static Engine::Ref<ErrorDialogView> ErrorDialog() { return DialogTestHelper::TopView<ErrorDialogView>(); }

    std::string _savedStreaming;
};

}  // namespace NewsTest
