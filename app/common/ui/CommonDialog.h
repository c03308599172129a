#pragma once
// The app's dialog facade (the twin of Orvane::Dialog, with CommonDialogParameter records).

#include <string>

#include "app/common/ui/CommonDialogView.h"
#include "framework/Dialog.h"

class CommonDialog {
public:
    template <class T>
    static void Open(Orvane::DialogParameterPtr param, Orvane::DialogClick onClick = {}) {
        Orvane::Dialog::Open<T>(std::move(param), std::move(onClick));
    }
    // A fresh CommonDialogParameter for every handler that receives the broadcast.
    template <class T>
    static void Open(const std::string& title, const std::string& body, Orvane::DialogClick onClick = {}) {
        Orvane::Events::Execute<Orvane::IDialogHandler>([&](Orvane::IDialogHandler& handler) {
            handler.Open<T>(std::make_shared<CommonDialogParameter>(title, body), onClick);
        });
    }
    template <class T>
    static void Close() {
        Orvane::Dialog::Close<T>();
    }
    // True when the bus's first live T (views join at their first activation) is open.
    template <class T>
    static bool IsOpen() {
        static_assert(std::is_base_of_v<CommonDialogView, T>, "IsOpen answers common dialog views");
        auto view = Orvane::Events::GetReference<T>();
        return view && view->IsOpen();
    }
};
