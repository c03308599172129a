#pragma once
// The base of every endpoint wrapper and the app-wide call queue: one server call on the wire at a time, in call
// order. Once per frame a waiting call reads whether it is its turn, waits one frame and acts on what it read, so
// a call goes out one frame after its turn came (and a retry one frame after the dialog's button). A failing call keeps its place while its error dialog is open; the dialog's answer retries the same
// request, closes, opens the notices, or changes the scene (which drops every waiting call). Calls refused at
// the start (scene change under way, new server day) or dropped by a reset never reach the server and end as
// plain failures: result code 0 with an empty error record. Main loop only; the queue polls once per frame.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/network/ApiErrorServices.h"
#include "framework/network/ApiResponse.h"
#include "framework/network/DateManager.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

namespace Orvane::Network {

class NetworkModelBase {
public:
    enum class ActionType { ChangeScene = 0, Retry = 1, Close = 2, OpenNotice = 3 };

    template <class TReq, class TRes>
    using Stub = std::function<Tasks::Task<ApiResponse<TRes>>(const TReq&)>;
    struct Unit {};

    static inline bool IsChangingScene = false;
    static Rx::Observable<bool> OnConnecting() { return ConnectingSubject(); }
    static Rx::Observable<int> OnResultCode() { return ResultCodeSubject(); }
    static ApiQueueServices& Services();

    // `name` is the stub's operation name, used in the log lines.
    template <class TReq, class TRes>
    Tasks::Task<ApiResponse<TRes>> Post(Stub<TReq, TRes> stub, TReq request, std::string name);
    template <class TRes>
    Tasks::Task<ApiResponse<TRes>> Post(std::function<Tasks::Task<ApiResponse<TRes>>()> stub, std::string name) {
        std::function<Tasks::Task<ApiResponse<TRes>>()> inner = std::move(stub);
        Stub<Unit, TRes> wrapped = [inner](const Unit&) { return inner(); };
        return Post<Unit, TRes>(std::move(wrapped), Unit{}, std::move(name));
    }

    // True: send the call again.
    Tasks::Task<bool> CheckResponse(std::string funcName, const ApiResponseBase& response);
    static int CheckParseResultCode(const ErrorObject& errorObj, int resultCode);
    static Tasks::Task<std::pair<ActionType, SceneId>> OpenErrorDialog(int resultCode);
    struct ErrorDialogSetup {
        ErrorDialogParameter Parameter;
        ActionType Action = ActionType::Close;
        SceneId Scene = SceneId::Logo;
    };
    static ErrorDialogSetup GetErrorDialogParam(int resultCode);
    static ActionType GetActionType(int type);
    static SceneId GetChangeScene(const Sys::NullableString& scene);
    static std::string GetLocalErrorText(int resultCode);

    static int RequestApiCall();
    static void FinishedCallApi(int selfNo);
    static void ResetApiRequests();
    static const std::vector<int>& ApiRequests() { return _apiRequests; }
    static int CurrentApiNo() { return _currentApiNo; }

    template <class TRes>
    static ApiResponse<TRes> DroppedResponse() {
        ApiResponse<TRes> response;
        response.Error = std::make_shared<ErrorObject>();
        return response;
    }

    // Adds result codes to the model's ignored ones for the scope's lifetime, so a post ending by an exception
    // takes them off too. A scope lives in a call's coroutine frame, which can outlive its model (a call still
    // suspended when the engine shuts down is destroyed after the scene that held the model): it then touches
    // nothing.
    class IgnoreResultCodesScope {
    public:
        IgnoreResultCodesScope(NetworkModelBase& model, std::initializer_list<int> codes);
        ~IgnoreResultCodesScope();
        IgnoreResultCodesScope(const IgnoreResultCodesScope&) = delete;
        IgnoreResultCodesScope& operator=(const IgnoreResultCodesScope&) = delete;

    private:
        std::weak_ptr<std::vector<int>> _codes;
        std::vector<int> _added;
    };

    NetworkModelBase() = default;
    // A copy ignores what the original ignored, in a list of its own.
    NetworkModelBase(const NetworkModelBase& other);
    NetworkModelBase& operator=(const NetworkModelBase& other);
    ~NetworkModelBase() = default;

protected:
    std::vector<int>& IgnoredResultCodes() { return *_ignoreResultCodes; }
    const std::vector<int>& IgnoredResultCodes() const { return *_ignoreResultCodes; }
    bool _isNotificateConnecting = true;

private:
    // Shared with the scopes of calls under way, which hold it weakly.
    std::shared_ptr<std::vector<int>> _ignoreResultCodes = std::make_shared<std::vector<int>>();

    static Rx::Subject<bool>& ConnectingSubject();
    static Rx::Subject<int>& ResultCodeSubject();
    static bool InQueue(int number) {
        return std::find(_apiRequests.begin(), _apiRequests.end(), number) != _apiRequests.end();
    }
    static bool IsTurn(int number) { return _currentApiNo == number; }
    static void LogChangingScene(const std::string& name);

    static inline std::vector<int> _apiRequests;
    static inline int _apiCallNum = 0;
    static inline int _currentApiNo = 0;
    static inline unsigned _generation = 0;  // counts the resets
    static Tasks::CancellationTokenSource& Cts();
};

template <class TReq, class TRes>
Tasks::Task<ApiResponse<TRes>> NetworkModelBase::Post(Stub<TReq, TRes> stub, TReq request, std::string name) {
    if (IsChangingScene) {
        LogChangingScene(name);
        co_return DroppedResponse<TRes>();
    }
    if (DateManager::Instance().CheckNextDay()) co_return DroppedResponse<TRes>();

    const int number = RequestApiCall();
    const unsigned generation = _generation;
    std::exception_ptr error;
    ApiResponse<TRes> response;
    bool dropped = false;
    try {
        while (true) {
            // Read whether it is this call's turn, wait one frame, act on what was read. A retry comes back here.
            while (true) {
                // A reset drops the call, even when a later call has been handed the same number since.
                if (generation != _generation || !InQueue(number)) {
                    dropped = true;
                    break;
                }
                const bool turn = IsTurn(number);
                co_await Tasks::NextFrame();
                if (generation != _generation || !InQueue(number)) {
                    dropped = true;  // reset during the frame's wait
                    break;
                }
                if (turn) break;
            }
            if (dropped) break;
            if (_isNotificateConnecting) ConnectingSubject().OnNext(true);
            response = co_await stub(request);
            if (_isNotificateConnecting) ConnectingSubject().OnNext(false);
            const bool retry = co_await CheckResponse(name, response);
            if (!retry) break;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (dropped) co_return DroppedResponse<TRes>();
    FinishedCallApi(number);
    if (error) std::rethrow_exception(error);
    co_return response;
}

}  // namespace Orvane::Network
