#pragma once
// Opening and closing dialogs by view type, from anywhere: the request is broadcast to every dialog handler on
// the event bus, and the presenter whose prototype is exactly a T answers. Nothing is returned; a type that no
// presenter has is ignored.

#include <string>

#include "framework/DialogParameterBase.h"
#include "framework/Events.h"
#include "framework/IDialogHandler.h"

namespace Orvane {

class Dialog {
public:
    template <class T>
    static void Open(DialogParameterPtr param, DialogClick onClick = {}) {
        Events::Execute<IDialogHandler>([&](IDialogHandler& handler) { handler.Open<T>(param, onClick); });
    }
    // A fresh DialogParameter for every handler that receives the broadcast.
    template <class T>
    static void Open(const std::string& title, const std::string& body, DialogClick onClick = {}) {
        Events::Execute<IDialogHandler>([&](IDialogHandler& handler) {
            handler.Open<T>(std::make_shared<DialogParameter>(title, body), onClick);
        });
    }
    template <class T>
    static void Close() {
        Events::Execute<IDialogHandler>([](IDialogHandler& handler) { handler.Close<T>(); });
    }
};

}  // namespace Orvane
