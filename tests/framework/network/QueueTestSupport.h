#pragma once
// Stand-ins the call queue talks to: an error dialog that a test answers, a small result-code table with its
// texts, and a scene manager that records the changes.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/network/ApiErrorServices.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/core/Exception.h"
#include "platform/engine/Time.h"
#include "platform/rx/Subscription.h"

namespace ApiTest {

using namespace Orvane::Network;

class TestDialog final : public IApiErrorDialog {
public:
    void Open(const ErrorDialogParameter& parameter, std::function<void(DialogButtonType)> onButton) override {
        opened.push_back(parameter);
        openedAtFrame.push_back(Engine::Time::FrameCount());
        _handler = std::move(onButton);
        _open = true;
        if (!answers.empty()) {
            const DialogButtonType next = answers.front();
            answers.pop_front();
            _handler(next);
        }
    }
    void Close() override {
        _open = false;
        ++closed;
    }
    bool IsOpen() const override { return _open; }
    // Presses a button of the open dialog.
    void Press(DialogButtonType button) {
        if (_handler) _handler(button);
    }

    std::deque<DialogButtonType> answers;  // pressed at once when a dialog opens; empty: stays open
    std::vector<ErrorDialogParameter> opened;
    std::vector<int> openedAtFrame;  // the engine's frame count at each opening
    int closed = 0;

private:
    std::function<void(DialogButtonType)> _handler;
    bool _open = false;
};

class TestResultCodes final : public IApiResultCodeSource {
public:
    bool loaded = false;
    std::map<int, ApiResultCodeRow> rows;
    std::map<int, std::string> texts;
    std::map<std::string, std::string> textsByKey;
    std::map<std::string, std::string> localTexts;

    bool IsLoaded() const override { return loaded; }
    bool ContainsResultCode(std::int32_t id) const override { return rows.count(id) > 0; }
    ApiResultCodeRow GetResultCode(std::int32_t id) const override {
        auto it = rows.find(id);
        return it == rows.end() ? ApiResultCodeRow{} : it->second;
    }
    std::string GetTextById(std::int32_t id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    std::string GetTextByKey(std::string_view key) const override {
        auto it = textsByKey.find(std::string(key));
        return it == textsByKey.end() ? std::string() : it->second;
    }
    std::string GetLocalText(std::string_view key) const override {
        auto it = localTexts.find(std::string(key));
        if (it == localTexts.end()) throw Sys::KeyNotFoundException("keyが存在しません。key = " + std::string(key));
        return it->second;
    }
};

// Disposes a reactive subscription when the test's scope ends.
struct ScopedSub {
    explicit ScopedSub(Rx::Subscription s) : sub(std::move(s)) {}
    ~ScopedSub() { sub.Dispose(); }
    Rx::Subscription sub;
};

struct SceneLog {
    std::vector<SceneId> changes;
    SceneId current = SceneId::Home;
    int notices = 0;
};

// A wrapper whose ignore list a test can set.
class TestWrapper : public NetworkModelBase {
public:
    std::vector<int>& IgnoreResultCodes() { return IgnoredResultCodes(); }
};

}  // namespace ApiTest
