#pragma once
// What the call queue and the day-change guard need from the rest of the application: the error dialog view,
// the master result-code rows and texts, and the scene manager. The application installs its implementations
// in NetworkModelBase::Services(); tests install their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/NullableString.h"

namespace Orvane::Network {

// The kind a dialog button reports.
enum class DialogButtonType { Decision = 0, Cancel = 1, Close = 2, Other = 3 };

// The scene numbers; a scene's name is its value's name.
enum class SceneId {
    Logo = 0, Title = 1, Home = 2, StoryList = 3, StoryPlay = 4, LmrPod = 5, LoginBonus = 6, Gacha = 7,
    Event = 8, Passport = 9, Download = 10, MouthTest = 11, CutInEdit = 12
};

// The fields of the common dialog parameter that the error dialogs set, with the parameter's defaults.
struct ErrorDialogParameter {
    std::string Title;
    std::string Body;
    bool IsUseBtnA = true;
    bool IsUseBtnB = false;
    std::string BtnLabelA = "OK";
    std::string BtnLabelB = "キャンセル";
    bool UseBackAreaClose = false;
    int SortOrder = 0;  // above 0 overrides the dialog canvas's order
};

// One row of the master result-code table.
struct ApiResultCodeRow {
    std::int32_t Id = 0;
    std::int32_t DialogType = 0;  // 1: two buttons
    std::int32_t ActionType = 0;  // 1 retry, 2 close, 3 open notices, other: change scene
    Sys::NullableString Button1;  // local-text keys of the captions
    Sys::NullableString Button2;
    Sys::NullableString ChangeScene;  // "Logo", "Title" or "Home"
};

class IApiResultCodeSource {
public:
    virtual ~IApiResultCodeSource() = default;
    // Both the downloaded master tables and the local ones shipped with the app are loaded.
    virtual bool IsLoaded() const = 0;
    virtual bool ContainsResultCode(std::int32_t id) const = 0;
    virtual ApiResultCodeRow GetResultCode(std::int32_t id) const = 0;
    // Master texts; an unknown id or key gives the empty text.
    virtual std::string GetTextById(std::int32_t id) const = 0;
    virtual std::string GetTextByKey(std::string_view key) const = 0;
    // Local texts shipped with the app; an unknown key throws.
    virtual std::string GetLocalText(std::string_view key) const = 0;
};

// The error dialog view (opened and closed through the common dialog).
class IApiErrorDialog {
public:
    virtual ~IApiErrorDialog() = default;
    // Opens the view; onButton is called with the kind of each pressed button.
    virtual void Open(const ErrorDialogParameter& parameter, std::function<void(DialogButtonType)> onButton) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

struct ApiQueueServices {
    std::shared_ptr<IApiErrorDialog> Dialog;
    std::shared_ptr<IApiResultCodeSource> ResultCodes;
    // SceneManager.ChangeScene(scene, fade) and SceneManager.CurrentScene.
    std::function<void(SceneId, bool)> ChangeScene;
    std::function<SceneId()> CurrentScene;
    // Opens the notice dialog; empty while no notice presenter is registered.
    std::function<void()> OpenNotice;
};

}  // namespace Orvane::Network
