/*
 * Builds a help page from its master row and shows it in the common dialog. OpenHelpDialog fetches
 * the texts, waits for the picture if the row names one, picks the button's look and opens the
 * view; the button's callback closes the page and then reports it.
 */
#include "app/home/help/HelpDialogPresenter.h"

#include <exception>
#include <memory>
#include <string>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

void HelpDialogPresenter::Initialize() {
    // Has to come before the base class's Initialize, so that it finds a view.
    if (!_view) _view = _dialogView;
    DialogPresenter::Initialize();
}

Tasks::Task<void> HelpDialogPresenter::OpenHelpDialog(std::int32_t helpId, std::int32_t actionType) {
    if (_isOpening || (_dialogView && _dialogView->IsOpen())) co_return;
    MasterManager& masters = MasterManager::Instance();
    const MasterData::Help row = masters.Help().GetById(helpId);
    auto param = std::make_shared<CommonDialogParameter>();
    param->Title = masters.Text().GetTextByKey(row.SkButton().View()).Value();
    param->Body = masters.Text().GetTextByKey(row.SkDesc().View()).Value();
    const std::string spriteName = row.SpriteName().Value();
    if (!spriteName.empty()) {
        Engine::Ref<HelpDialogPresenter> self(this);
        // Turns away a second call during the load, when the view is not open yet. Without a
        // picture nothing is awaited, so the flag is not needed.
        _isOpening = true;
        Engine::SpritePtr sprite;
        try {
            auto loaders = ResourceLoaderManager::Instance();
            if (loaders) {
                Tasks::Task<Engine::SpritePtr> load = loaders->ResourceImageLoader.LoadResourceByAddress(spriteName, false);
                sprite = co_await load;
            }
        } catch (const Sys::OperationCanceledException&) {
            throw;
        } catch (const std::exception& e) {
            Sys::Debug::LogError("The help picture " + spriteName + " could not be loaded: " + e.what());
        }
        if (!self) co_return;
        _isOpening = false;
        param->SprBody = std::move(sprite);
    }
    param->BtnColorTypeA = ColorBlue;
    param->BtnLabelA = LabelClose;
    if (actionType == ActionNext) {
        param->BtnColorTypeA = ColorPink;
        param->BtnLabelA = LabelNext;
    }
    Engine::Ref<HelpDialogPresenter> self(this);
    // Closes before reporting, because OpenHelpDialog ignores a call while a page is open and a
    // listener may want the next one.
    CommonDialog::Open<HelpDialogView>(param, [self](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<HelpDialogView>();
        if (self) self->_subHelpClose.OnNext(Rx::Unit{});
    });
}
