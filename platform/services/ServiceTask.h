#pragma once
// How an asynchronous call of an outside sign-in service ends: completed with its result, cancelled, or faulted
// with an exception that may carry inner exceptions (each a status code of the service and a message).
// The texts of an exception are the service's own; they never carry a token or a password.

#include <string>
#include <utility>
#include <vector>

namespace Services {

enum class ServiceTaskStatus { RanToCompletion, Canceled, Faulted };

// One inner exception of a fault: the service's status code and its message.
struct ServiceError {
    int StatusCode = 0;
    std::string Message;
};

// The exception of a faulted call.
struct ServiceException {
    std::string Type = "Services.ServiceException";  // the kind of the outer exception
    std::string Message;
    std::vector<ServiceError> InnerExceptions;

    // The whole exception as text: "<Type>: <Message>" and, for each inner exception,
    // " ---> <StatusCode>: <Message>".
    std::string ToString() const;
};

template <class T>
struct ServiceTask {
    ServiceTaskStatus Status = ServiceTaskStatus::RanToCompletion;
    T Result{};                  // only when completed
    ServiceException Exception;  // only when faulted

    bool IsCompletedSuccessfully() const { return Status == ServiceTaskStatus::RanToCompletion; }
    bool IsCanceled() const { return Status == ServiceTaskStatus::Canceled; }
    bool IsFaulted() const { return Status == ServiceTaskStatus::Faulted; }

    static ServiceTask Completed(T result) {
        ServiceTask task;
        task.Result = std::move(result);
        return task;
    }
    static ServiceTask Cancelled() {
        ServiceTask task;
        task.Status = ServiceTaskStatus::Canceled;
        return task;
    }
    static ServiceTask Faulted(ServiceException exception) {
        ServiceTask task;
        task.Status = ServiceTaskStatus::Faulted;
        task.Exception = std::move(exception);
        return task;
    }
};

}  // namespace Services
