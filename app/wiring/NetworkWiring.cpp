/*
 * Fills the service slots of the network layer's shared Services object with adapters over the
 * app. ErrorDialog turns a dialog request into a CommonDialogParameter, ResultCodes answers from
 * one MasterManager, and lambdas handle scenes and notices. The scene manager and the notice
 * presenter are looked up at each call, so Install can run before either exists. Button types and
 * scenes cross between the two layers by their integer values, so the paired enums must keep the
 * same numbers.
 */
#include "app/wiring/NetworkWiring.h"

#include <memory>

#include "app/common/scenes/SceneManager.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "app/common/ui/CommonDialogView.h"
#include "app/master/MasterManager.h"
#include "app/news/NoticeDialogPresenter.h"
#include "framework/Events.h"
#include "framework/network/NetworkModelBase.h"

namespace {

using Orvane::Network::ApiResultCodeRow;
using Orvane::Network::DialogButtonType;
using Orvane::Network::ErrorDialogParameter;
using Orvane::Network::SceneId;

// Open, Close and IsOpen must name the same view type; a different one in Close or IsOpen would
// ask about another dialog than the one Open shows.
class ErrorDialog final : public Orvane::Network::IApiErrorDialog {
public:
    void Open(const ErrorDialogParameter& p, std::function<void(DialogButtonType)> onButton) override {
        auto param = std::make_shared<CommonDialogParameter>(p.Title, p.Body);
        param->IsUseBtnA = p.IsUseBtnA;
        param->IsUseBtnB = p.IsUseBtnB;
        param->BtnLabelA = p.BtnLabelA;
        param->BtnLabelB = p.BtnLabelB;
        param->UseBackAreaClose = p.UseBackAreaClose;
        param->SortOrder = p.SortOrder;
        // The handler holds its own copy of onButton, because a click arrives after Open has
        // returned and its arguments may be gone.
        Orvane::DialogClick click = [onButton](const Engine::Ref<Orvane::DialogButton>& button) {
            // Calling an empty std::function throws, so a request without a callback ignores its
            // clicks.
            if (!onButton) return;
            // A click that carries no button is reported as Other.
            onButton(button ? static_cast<DialogButtonType>(static_cast<int>(button->ButtonType())) : DialogButtonType::Other);
        };
        CommonDialog::Open<ErrorDialogView>(param, click);
    }
    void Close() override { CommonDialog::Close<ErrorDialogView>(); }
    bool IsOpen() const override { return CommonDialog::IsOpen<ErrorDialogView>(); }
};

// The master result-code table and the texts of one master manager, read at call time.
class ResultCodes final : public Orvane::Network::IApiResultCodeSource {
public:
    explicit ResultCodes(MasterManager& masters) : _masters(masters) {}
    // The manager's own word: both the downloaded and the shipped tables are loaded.
    bool IsLoaded() const override { return _masters.IsInitialized(); }
    // The way to ask whether an id is listed; GetResultCode returns a plain row and has no empty
    // answer for a missing one.
    bool ContainsResultCode(std::int32_t id) const override { return _masters.ApiResultCode().Contains(id); }
    ApiResultCodeRow GetResultCode(std::int32_t id) const override {
        const auto row = _masters.ApiResultCode().GetById(id);
        // Filled by position, so this order must follow the members of ApiResultCodeRow.
        return {row.Id(), row.DialogType(), row.ActionType(), row.Button1(), row.Button2(), row.ChangeScene()};
    }
    std::string GetTextById(std::int32_t id) const override { return _masters.Text().GetTextById(id).Value(); }
    std::string GetTextByKey(std::string_view key) const override { return _masters.Text().GetTextByKey(key).Value(); }
    std::string GetLocalText(std::string_view key) const override {
        return _masters.LocalText().GetTextByKey(key).Value();
    }

private:
    MasterManager& _masters;
};

}  // namespace

void NetworkWiring::Install() { Install(MasterManager::Instance()); }

void NetworkWiring::Install(MasterManager& masters) {
    // Bound by reference so that the assignments below change the shared services and not a local
    // copy.
    auto& services = Orvane::Network::NetworkModelBase::Services();
    services.Dialog = std::make_shared<ErrorDialog>();
    services.ResultCodes = std::make_shared<ResultCodes>(masters);
    services.ChangeScene = [](SceneId scene, bool fade) {
        // Without a scene manager the request is dropped, not queued.
        if (auto manager = SceneManager::Instance()) manager->ChangeScene(static_cast<SceneConst::Scene>(scene), fade);
    };
    services.CurrentScene = [] {
        auto manager = SceneManager::Instance();
        // Before a scene manager exists the caller is told Logo.
        return manager ? static_cast<SceneId>(static_cast<int>(manager->CurrentScene())) : SceneId::Logo;
    };
    // "Open the notices": the news dialog of the current scene, when it has one.
    services.OpenNotice = [] {
        if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
    };
}
