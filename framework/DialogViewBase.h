#pragma once
// Dialog views: DialogViewBase is the untyped handle, DialogViewBaseOf<TParam> the base of views taking a TParam
// record. Showing and hiding a dialog is activating and deactivating its canvas's object (the view's own
// object carries the canvas). While IsAnimating, opens, closes and button presses are ignored; subclasses that
// animate override PlayOpen / PlayClose and clear IsAnimating when their animation ends.

#include <memory>

#include "framework/DialogButton.h"
#include "framework/DialogParameterBase.h"
#include "framework/IDialogView.h"
#include "framework/ViewBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiGraphics.h"

namespace Orvane {

// The untyped handle under which presenters and pools keep views.
class DialogViewBase : public ViewBase<>, public IDialogView {
public:
    // The view's own canvas, or null.
    virtual Engine::Ref<Engine::Canvas> DialogCanvas() const = 0;
};

template <class TParam>
class DialogViewBaseOf : public DialogViewBase {
    static_assert(std::is_base_of_v<DialogParameterBase, TParam>, "dialog records derive from DialogParameterBase");

public:
    // A record of another type reaches the typed Open as null.
    void Open(DialogParameterPtr param, DialogClick onClick) override {
        Open(std::dynamic_pointer_cast<TParam>(param), std::move(onClick));
    }
    virtual void Open(std::shared_ptr<TParam> param, DialogClick onClick) {
        if (IsAnimating) return;
        SetParameters(param);
        OnClickCallback = std::move(onClick);
        IsAnimating = true;
        PlayOpen();
    }
    void Close() override {
        if (IsAnimating) return;
        IsAnimating = true;
        PlayClose();
        OnClickCallback = {};
    }
    // What the view's buttons call: the opener's callback, or without one the view closes itself.
    void OnClickDialogButton(const Engine::Ref<DialogButton>& button) {
        if (IsAnimating) return;
        if (OnClickCallback) {
            DialogClick callback = OnClickCallback;  // the callback may close or reopen this view
            callback(button);
        } else {
            Close();
        }
    }
    Engine::Ref<Engine::Canvas> DialogCanvas() const override { return _canvas; }
    bool Animating() const { return IsAnimating; }

    // Authored by the template builder.
    Engine::Ref<Engine::Canvas> _canvas;
    DialogClick OnClickCallback;

protected:
    virtual void SetParameters(std::shared_ptr<TParam> param) = 0;
    virtual void PlayOpen() {
        ShowObject().SetActive(true);
        IsAnimating = false;
    }
    virtual void PlayClose() {
        ShowObject().SetActive(false);
        IsAnimating = false;
    }
    void OnDestroy() override {
        ViewBase<>::OnDestroy();
        OnClickCallback = {};
    }

    bool IsAnimating = false;

private:
    Engine::GameObject& ShowObject() const { return _canvas ? _canvas->GetGameObject() : GetGameObject(); }
};

// The framework's plain dialog: a title and a body text, either of which may be missing.
class DialogView : public DialogViewBaseOf<DialogParameter> {
public:
    using DialogViewBaseOf<DialogParameter>::Open;

    Engine::Ref<Engine::UI::Text> _body;
    Engine::Ref<Engine::UI::Text> _title;

protected:
    void SetParameters(std::shared_ptr<DialogParameter> p) override;
    void PlayOpen() override;

private:
    void SetBody(const std::string& body);
    void SetTitle(const std::string& title);
};

}  // namespace Orvane
