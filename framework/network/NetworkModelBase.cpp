/*
 * Numbers the queued server calls and turns a failed response into the user's decision.
 * CheckResponse reduces the error record to one code, GetErrorDialogParam builds the dialog from
 * the master row or the local texts, and OpenErrorDialog waits for a button; the result tells the
 * caller whether to send the call again. Services, subjects and the cancellation source are shared
 * by all models, while each model has its own ignored codes.
 */
#include "framework/network/NetworkModelBase.h"

#include "framework/network/ResultCode.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

namespace Orvane::Network {
namespace {

constexpr int MaintenanceAll = Server::AppResultCode::MaintenanceAll;
constexpr int MaintenanceAllEmergency = Server::AppResultCode::MaintenanceAllEmergency;
constexpr int UndefinedResultCode = Server::ClientResultCode::UndefinedResultCode;
constexpr int NetworkErrorCode = Server::ClientResultCode::NetworkError;

// Shared by the button handler and the waiting coroutine; Other in pressed stands for no answer
// yet.
struct DialogState {
    NetworkModelBase::ActionType action = NetworkModelBase::ActionType::Close;
    DialogButtonType pressed = DialogButtonType::Other;
};

}  // namespace

ApiQueueServices& NetworkModelBase::Services() {
    static ApiQueueServices services;
    return services;
}

Rx::Subject<bool>& NetworkModelBase::ConnectingSubject() {
    static Rx::Subject<bool> subject;
    return subject;
}

Rx::Subject<int>& NetworkModelBase::ResultCodeSubject() {
    static Rx::Subject<int> subject;
    return subject;
}

Tasks::CancellationTokenSource& NetworkModelBase::Cts() {
    static Tasks::CancellationTokenSource source;
    return source;
}

void NetworkModelBase::LogChangingScene(const std::string& name) {
    Sys::Debug::LogWarning(Sys::Format("シーン遷移中のためAPI呼び出しを無効にします => {0}", name));
}

// Numbers start at 1, so 0 in _currentApiNo can mean that no call is running. The first call into
// an empty queue becomes current at once; a second one gets 2 and stays behind it.
int NetworkModelBase::RequestApiCall() {
    ++_apiCallNum;
    _apiRequests.push_back(_apiCallNum);
    if (_currentApiNo == 0) _currentApiNo = _apiCallNum;
    return _apiCallNum;
}

void NetworkModelBase::FinishedCallApi(int selfNo) {
    if (_apiRequests.empty()) {
        Sys::Debug::LogError(Sys::Format("APIリクエストが一つも無いため削除できません。=> 削除番号：{0}", selfNo));
        return;
    }
    // Only the call at the front may finish; another number leaves the queue as it is.
    if (_apiRequests.front() != selfNo || _currentApiNo != selfNo) {
        Sys::Debug::LogError(Sys::Format("通信中ではないAPIリクエストを削除しようとしています。=> 削除番号：{0}", selfNo));
        return;
    }
    _apiRequests.erase(_apiRequests.begin());
    if (_apiRequests.empty()) {
        _currentApiNo = 0;
        _apiCallNum = 0;
    } else {
        // With 1, 2 and 3 queued, finishing 1 makes 2 current.
        _currentApiNo = _apiRequests.front();
    }
}

// Numbers are handed out from 1 again afterwards, so a number alone cannot tell an old call from a
// new one; _generation keeps counting and can.
void NetworkModelBase::ResetApiRequests() {
    _apiRequests.clear();
    _apiCallNum = 0;
    _currentApiNo = 0;
    ++_generation;
    Sys::Debug::Log("<color=yellow>API呼び出しを全リセット</color>");
}

// Client-side failures carry the result code -1, so their error type picks the code here; a server
// error keeps the response's own.
int NetworkModelBase::CheckParseResultCode(const ErrorObject& errorObj, int resultCode) {
    switch (errorObj.ErrorType) {
        case ApiErrorType::ClientError: return 1;
        case ApiErrorType::ServerError: return resultCode;
        case ApiErrorType::NetworkError: return Server::ClientResultCode::NetworkError;
        case ApiErrorType::CryptoError: return Server::ClientResultCode::CryptoError;
        case ApiErrorType::JsonParseError: return Server::ClientResultCode::JsonParseError;
    }
    Sys::Debug::LogError(Sys::Format("想定していないエラータイプです => {0}", static_cast<int>(errorObj.ErrorType)));
    return resultCode;
}

// The copy gets its own list, so a scope opened on one model does not change what the other
// ignores.
NetworkModelBase::NetworkModelBase(const NetworkModelBase& other)
    : _isNotificateConnecting(other._isNotificateConnecting),
      _ignoreResultCodes(std::make_shared<std::vector<int>>(*other._ignoreResultCodes)) {}

// Replaces the list's contents, not the list, so scopes open on this model still find it.
NetworkModelBase& NetworkModelBase::operator=(const NetworkModelBase& other) {
    if (this != &other) {
        _isNotificateConnecting = other._isNotificateConnecting;
        *_ignoreResultCodes = *other._ignoreResultCodes;
    }
    return *this;
}

NetworkModelBase::IgnoreResultCodesScope::IgnoreResultCodesScope(NetworkModelBase& model, std::initializer_list<int> codes)
    : _codes(model._ignoreResultCodes), _added(codes) {
    model._ignoreResultCodes->insert(model._ignoreResultCodes->end(), _added.begin(), _added.end());
}

// The list is held weakly, so a scope may outlive its model. One entry goes per added code: when
// two nested scopes both add 5, the inner one leaves a 5 behind and the outer one still ignores
// it.
NetworkModelBase::IgnoreResultCodesScope::~IgnoreResultCodesScope() {
    const auto codes = _codes.lock();
    if (!codes) return;
    for (int code : _added) {
        auto it = std::find(codes->begin(), codes->end(), code);
        if (it != codes->end()) codes->erase(it);
    }
}

// True asks the caller to send the call again and comes only from a Retry answer. False covers
// success, ignored codes and the other answers, so response.Error must tell them apart.
Tasks::Task<bool> NetworkModelBase::CheckResponse(std::string funcName, const ApiResponseBase& response) {
    if (!response.Error) co_return false;
    const int code = CheckParseResultCode(*response.Error, response.ResultCode);
    if (std::find(_ignoreResultCodes->begin(), _ignoreResultCodes->end(), code) != _ignoreResultCodes->end())
        co_return false;
    // Subscribers hear of the code before the dialog opens, not after the user's answer; ignored
    // codes do not get this far.
    if (code != 0) ResultCodeSubject().OnNext(code);
    Sys::Debug::LogWarning(Sys::Format("API {0}エラー:Code={1} Msg={2} ErrorType={3}", funcName, code,
                                       response.Error->Message.Value(),
                                       ApiErrorTypeName(response.Error->ErrorType)));
    const auto [action, scene] = co_await OpenErrorDialog(code);
    ApiQueueServices& services = Services();
    switch (action) {
        case ActionType::ChangeScene:
            if (services.ChangeScene) services.ChangeScene(scene, true);
            // Leaving the scene also drops the calls queued behind the failed one.
            ResetApiRequests();
            co_return false;
        case ActionType::Retry:
            co_return true;
        case ActionType::Close:
            co_return false;
        case ActionType::OpenNotice:
            if (services.OpenNotice) services.OpenNotice();
            co_return false;
    }
    co_return false;
}

// The cast needs ActionType to number these values like the master rows; 0 or 4 gives ChangeScene.
NetworkModelBase::ActionType NetworkModelBase::GetActionType(int type) {
    if (type >= 1 && type <= 3) return static_cast<ActionType>(type);
    return ActionType::ChangeScene;
}

SceneId NetworkModelBase::GetChangeScene(const Sys::NullableString& scene) {
    if (scene == "Title") return SceneId::Title;
    if (scene == "Home") return SceneId::Home;
    return SceneId::Logo;
}

std::string NetworkModelBase::GetLocalErrorText(int resultCode) {
    auto& source = Services().ResultCodes;
    if (!source) return {};
    if (resultCode == NetworkErrorCode) return source->GetLocalText("NETWORK_ERROR_MSG");
    return Sys::Format(source->GetLocalText("APP_ERROR_MSG"), resultCode);
}

NetworkModelBase::ErrorDialogSetup NetworkModelBase::GetErrorDialogParam(int resultCode) {
    ErrorDialogSetup setup;
    setup.Parameter.UseBackAreaClose = false;
    setup.Parameter.Title = Sys::Format("エラー:{0}", resultCode);
    ApiQueueServices& services = Services();
    const auto& source = services.ResultCodes;
    if (source && source->IsLoaded()) {
        const bool own = source->ContainsResultCode(resultCode);
        // A code without a row of its own borrows the undefined-code row.
        const int rowId = own ? resultCode : UndefinedResultCode;
        const ApiResultCodeRow row = source->GetResultCode(rowId);
        // A row's text lies 1000000 above its id: row 25 uses text 1000025.
        std::string body = source->GetTextById(rowId + 1000000);
        // Only the borrowed text takes the code as an argument; a row's own text is not run
        // through the formatter.
        if (!own) body = Sys::Format(body, resultCode);
        setup.Parameter.Body = std::move(body);
        // GetLocalText throws on an unknown key, so an empty caption key is not looked up.
        setup.Parameter.BtnLabelA = row.Button1.IsNullOrEmpty() ? std::string() : source->GetLocalText(row.Button1.View());
        setup.Parameter.BtnLabelB = row.Button2.IsNullOrEmpty() ? std::string() : source->GetLocalText(row.Button2.View());
        setup.Parameter.IsUseBtnB = row.DialogType == 1;
        setup.Parameter.SortOrder = 30000;
        setup.Action = GetActionType(row.ActionType);
        setup.Scene = GetChangeScene(row.ChangeScene);
        if (rowId == MaintenanceAll || rowId == MaintenanceAllEmergency) {
            setup.Parameter.Title = source->GetLocalText("MAINTENANCE_TITLE");
            // On the Title scene the row's body, captions and action give way to a choice that
            // opens the notices; elsewhere maintenance changes only the title.
            if (services.CurrentScene && services.CurrentScene() == SceneId::Title) {
                setup.Parameter.Body = source->GetLocalText("MAINTENANCE_BODY");
                setup.Parameter.IsUseBtnB = true;
                setup.Parameter.BtnLabelA = source->GetLocalText("MAINTENANCE_NOTICE");
                setup.Parameter.BtnLabelB = source->GetLocalText("DIALOG_CLOSE");
                setup.Action = ActionType::OpenNotice;
            }
        }
        return setup;
    }
    setup.Parameter.Body = GetLocalErrorText(resultCode);
    // Without loaded master tables only a network error offers a retry; other codes get a single
    // button that leaves for the Logo scene.
    if (resultCode == NetworkErrorCode) {
        setup.Parameter.IsUseBtnB = true;
        setup.Parameter.BtnLabelA = "リトライ";
        setup.Parameter.BtnLabelB = "タイトルへ";
        setup.Action = ActionType::Retry;
    } else {
        setup.Parameter.IsUseBtnB = false;
        setup.Parameter.BtnLabelA = "タイトルへ";
        setup.Parameter.BtnLabelB.clear();
        setup.Action = ActionType::ChangeScene;
    }
    setup.Scene = SceneId::Logo;
    return setup;
}

Tasks::Task<std::pair<NetworkModelBase::ActionType, SceneId>> NetworkModelBase::OpenErrorDialog(int resultCode) {
    auto state = std::make_shared<DialogState>();
    const ErrorDialogSetup setup = GetErrorDialogParam(resultCode);
    // This copy keeps the view alive through the wait, even if Services() is given another one.
    auto dialog = Services().Dialog;
    if (!dialog) {
        // No dialog view in this process: nothing can be answered, so the call just fails.
        Sys::Debug::LogWarning("No error dialog is installed; the failing call is closed.");
        co_return std::make_pair(ActionType::Close, setup.Scene);
    }
    const ActionType dialogAction = setup.Action;
    // Decision carries out the configured action. Close on a Retry or OpenNotice dialog changes
    // the scene instead, and on the others just ends the call. The handler shares ownership of the
    // state, so a late press does not touch a finished coroutine.
    dialog->Open(setup.Parameter, [state, dialogAction](DialogButtonType button) {
        state->pressed = button;
        switch (button) {
            case DialogButtonType::Decision: state->action = dialogAction; break;
            case DialogButtonType::Close:
                state->action = (dialogAction == ActionType::Retry || dialogAction == ActionType::OpenNotice)
                                    ? ActionType::ChangeScene
                                    : ActionType::Close;
                break;
            case DialogButtonType::Cancel:
            case DialogButtonType::Other: state->action = ActionType::ChangeScene; break;
        }
    });
    // A press only records the answer; the coroutine sees it here and then closes the view itself.
    std::function<bool()> answered = [state] { return state->pressed != DialogButtonType::Other; };
    co_await Tasks::WaitUntil(answered, Cts().Token());
    dialog->Close();
    co_return std::make_pair(state->action, setup.Scene);
}

}  // namespace Orvane::Network
