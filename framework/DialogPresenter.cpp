/*
 * Opens and closes dialogs for one prototype view, with pooled copies for openings that arrive
 * while the prototype is showing. Initialize hides the prototype and then builds the pool; Open
 * picks a view, hands it a button callback and appends it to the open list. Close takes the last
 * view off that list and gives a copy back to the pool.
 */
#include "framework/DialogPresenter.h"

#include "framework/TypeName.h"
#include "platform/core/Debug.h"
#include "platform/engine/Resources.h"

namespace Orvane {

Engine::Ref<DialogViewBase> DialogViewPool::Rent() {
    Engine::Ref<DialogViewBase> view;
    // Takes from the back until a live copy turns up: with A and a destroyed B kept, B is
    // discarded and A is rented, leaving nothing kept.
    while (!_kept.empty() && !view) {
        view = _kept.back();  // a copy destroyed from outside is dropped
        _kept.pop_back();
    }
    if (!view) view = CreateInstance();
    if (view) view->GetGameObject().SetActive(true);
    return view;
}

void DialogViewPool::Return(const Engine::Ref<DialogViewBase>& view) {
    if (!view) return;
    view->GetGameObject().SetActive(false);
    _kept.push_back(view);
}

void DialogViewPool::Dispose() {
    for (auto& view : _kept)
        if (view) Engine::Object::Destroy(&view->GetGameObject());
    _kept.clear();
}

Engine::Ref<DialogViewBase> DialogViewPool::CreateInstance() {
    Engine::GameObject* parent = _view->GetGameObject().Parent();
    Engine::Ref<DialogViewBase> copy = Engine::Instantiate(_view, parent);
    if (copy) copy->GetGameObject().SetName("(Pool)" + copy->GetGameObject().Name());
    return copy;
}

void DialogPresenter::Initialize() {
    if (_view) {
        _view->GetGameObject().SetActive(false);
        _viewPool = std::make_unique<DialogViewPool>(_view);
    }
    SetIsInitialized(true);
    if (_view) _canvas = _view->DialogCanvas();
}

bool DialogPresenter::Answers(const std::type_info& viewType) const {
    const DialogViewBase* view = _view.Get();
    // The null test comes first because typeid on a dereferenced null pointer throws.
    return view && typeid(*view) == viewType;
}

void DialogPresenter::Open(const std::type_info& viewType, DialogParameterPtr param, DialogClick onClick) {
    if (!Answers(viewType)) return;
    if (!_viewPool && !OpensWithoutPool()) return;
    Engine::Ref<DialogViewBase> target = _view;
    if (_view->IsActiveAndEnabled()) {
        if (!_viewPool) {
            Sys::Debug::Log("ダイアログは表示中のため開きません：" + DemangledName(viewType));
            return;
        }
        target = _viewPool->Rent();
        if (!target) return;
        if (_canvas) {
            // With the prototype at sorting order 10 and two dialogs already open, the copy gets
            // 12.
            if (auto copyCanvas = target->DialogCanvas())
                copyCanvas->SetSortingOrder(_canvas->SortingOrder() + static_cast<int>(_dialogViewBases.size()));
        }
    }
    // A type_info object lives until the program ends, so the callback may keep its address after
    // Open returns.
    const std::type_info* type = &viewType;
    Engine::Ref<DialogPresenter> self(this);
    DialogClick callback = [self, type, onClick](const Engine::Ref<DialogButton>& button) {
        // An opener's callback replaces the default closing, so it has to close the dialog itself.
        if (onClick) {
            onClick(button);
        } else if (self) {
            self->Close(*type);
        }
    };
    static_cast<IDialogView&>(*target).Open(std::move(param), std::move(callback));
    _dialogViewBases.push_back(target);  // also when the view ignored the opening while animating
    OnViewOpened(target);
}

void DialogPresenter::Close(const std::type_info& viewType) {
    if (!Answers(viewType)) return;
    if (_dialogViewBases.empty()) {
        Sys::Debug::LogWarning("閉じるダイアログがありません：" + DemangledName(viewType));
        return;
    }
    Engine::Ref<DialogViewBase> view = _dialogViewBases.back();
    _dialogViewBases.pop_back();
    if (!view) return;  // destroyed from outside
    static_cast<IDialogView&>(*view).Close();
    // The prototype stays out of the pool, or Rent could hand it out as a copy.
    if (view != _view && _viewPool) _viewPool->Return(view);
}

void DialogPresenter::OnDestroy() {
    _dialogViewBases.clear();
    if (_viewPool) _viewPool->Dispose();
    // The pool's destructor calls Dispose again, which then finds an empty list.
    _viewPool.reset();
    PresenterBase::OnDestroy();
}

}  // namespace Orvane
