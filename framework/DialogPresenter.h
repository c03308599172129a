#pragma once
// The presenter of one dialog prototype. It answers the broadcast requests whose view type is exactly the
// prototype's runtime type (a subclass's presenter does not answer for its base). It shows the prototype when it
// is free, else a pooled copy drawn above the dialogs it already has open; Close closes the top-most one.
//
// The prototype's object must be made from a template (Engine::Instantiate): copies are built from the template
// again, so they carry authored values only. Copies are kept in the pool between uses and die with the presenter.

#include <memory>
#include <vector>

#include "framework/DialogViewBase.h"
#include "framework/IDialogHandler.h"
#include "framework/PresenterBase.h"

namespace Orvane {

// Copies of a prototype view. Rent gives a kept copy or a new one and activates its object; Return deactivates
// it and keeps it (no upper bound); Dispose destroys the kept copies.
class DialogViewPool {
public:
    explicit DialogViewPool(Engine::Ref<DialogViewBase> view) : _view(std::move(view)) {}
    virtual ~DialogViewPool() { Dispose(); }
    DialogViewPool(const DialogViewPool&) = delete;
    DialogViewPool& operator=(const DialogViewPool&) = delete;

    Engine::Ref<DialogViewBase> Rent();
    void Return(const Engine::Ref<DialogViewBase>& view);
    void Dispose();
    int Count() const { return static_cast<int>(_kept.size()); }

protected:
    // A copy of the prototype beside it (under its parent), named "(Pool)" + the copy's own name.
    virtual Engine::Ref<DialogViewBase> CreateInstance();

private:
    Engine::Ref<DialogViewBase> _view;
    std::vector<Engine::Ref<DialogViewBase>> _kept;
};

class DialogPresenter : public PresenterBase, public IDialogHandler {
public:
    using IDialogHandler::Close;
    using IDialogHandler::Open;
    void Open(const std::type_info& viewType, DialogParameterPtr param, DialogClick onClick) override;
    void Close(const std::type_info& viewType) override;

    // The dialogs of this presenter now open, in opening order (the last is the top-most).
    const std::vector<Engine::Ref<DialogViewBase>>& OpenViews() const { return _dialogViewBases; }
    const DialogViewPool* Pool() const { return _viewPool.get(); }

    // Authored by the scene builder: the prototype view.
    Engine::Ref<DialogViewBase> _view;

protected:
    void Initialize() override;
    void OnDestroy() override;
    // A presenter whose initialisation prepares no pool (it does not run Initialize above) answers true here: it
    // opens its prototype when that is free, and ignores, with a log line, an opening while it is shown. The
    // prototype must then start hidden in the scene. Other presenters ignore every request before their pool.
    virtual bool OpensWithoutPool() const { return false; }
    // Runs for every view this presenter opens (the prototype or a pooled copy), right after the view opened. A
    // presenter that binds its view's own buttons binds a fresh copy here, so every copy is set up alike.
    virtual void OnViewOpened(const Engine::Ref<DialogViewBase>& view) { (void)view; }

private:
    bool Answers(const std::type_info& viewType) const;

    std::vector<Engine::Ref<DialogViewBase>> _dialogViewBases;
    std::unique_ptr<DialogViewPool> _viewPool;
    Engine::Ref<Engine::Canvas> _canvas;
};

}  // namespace Orvane
