#pragma once
// The handlers that dialog requests are broadcast to over the event bus. A request names the view type it is for;
// only the handler whose prototype is exactly of that type answers.

#include <typeinfo>

#include "framework/DialogParameterBase.h"

namespace Orvane {

class IDialogHandler {
public:
    virtual ~IDialogHandler() = default;
    virtual void Open(const std::type_info& viewType, DialogParameterPtr param, DialogClick onClick) = 0;
    virtual void Close(const std::type_info& viewType) = 0;

    template <class T>
    void Open(DialogParameterPtr param, DialogClick onClick) {
        Open(typeid(T), std::move(param), std::move(onClick));
    }
    template <class T>
    void Close() {
        Close(typeid(T));
    }
};

}  // namespace Orvane
