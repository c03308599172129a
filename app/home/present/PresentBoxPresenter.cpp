/*
 * Runs the present box dialog: it fills the view from the model, reacts to its buttons and carries
 * out receipts. Start-up awaits the model's first load and then binds the buttons, so no click is
 * handled before that. Tab changes and receipts end in Refill, which rebuilds the view's
 * parameters from the model's current lists and tab. A receipt goes from the clicked entries to
 * the server, then to the history fetch and the refill, and on success to the reward dialog.
 * Coroutines and callbacks hold a self reference and test it, since the presenter may be gone when
 * they resume.
 */
#include "app/home/present/PresentBoxPresenter.h"

#include <string>
#include <utility>

#include "app/common/ext/TaskExtension.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/ReceivingView.h"
#include "app/master/MasterManager.h"
#include "framework/DialogButton.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

namespace {

using Orvane::DialogButtonType;

std::string Text(std::string_view key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }
std::string LocalText(std::string_view key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }
std::string ItemName(std::int32_t itemId) { return MasterManager::Instance().Text().GetItemName(itemId).Value(); }

// "REWARD_RECEIVING_SYMBOL" with the item's name and its count: a row's name and a line of the bulk reward.
std::string SymbolLine(const PresentData& entry) {
    return Sys::Format(Text("REWARD_RECEIVING_SYMBOL"), ItemName(entry.ItemId),
                       ReceivingViewParameter::CountText(entry.ItemId, entry.ItemsCount));
}

}  // namespace

// Initialize cannot wait, so the start-up runs on its own and reports its end through
// SetIsInitialized.
void PresentBoxPresenter::Initialize() { StartUp().Forget(); }

Tasks::Task<void> PresentBoxPresenter::StartUp() {
    Engine::Ref<PresentBoxPresenter> self(this);
    const Engine::Ref<PresentBoxModel> model = _model;
    if (model) co_await model->InitializeTask();
    if (!self) co_return;
    // Comes after the load, which ends by resetting the tab; a tab click handled earlier would be
    // undone by it.
    Bind();
    // Reached without a model or a view too, so whoever waits for this flag is not held up by a
    // missing reference.
    SetIsInitialized(true);
}

void PresentBoxPresenter::Bind() {
    if (!_view) return;
    Engine::Ref<PresentBoxPresenter> self(this);
    // Button A is the close button as well: its dialog handler has closed the box already when this runs.
    _view->OnClickClosingButton()
        .Subscribe([self] {
            if (self && self->_view && self->_view->IsOpen()) CommonDialog::Close<PresentBoxView>();
        })
        .AddTo(this);
    _view->OnClickBulkReceivingButton()
        .Subscribe([self] {
            if (!self || !self->_model) return;
            // Collected at click time into a list of its own, because the receipt replaces the
            // model's list while these entries are still needed for the reward text.
            std::vector<std::shared_ptr<PresentData>> items;
            for (const auto& entry : self->_model->PresentDataList)
                if (entry && entry->PresentType == PresentType::Item) items.push_back(entry);
            self->OpenReceivingDialog(std::move(items), true).Forget();
        })
        .AddTo(this);
    _view->OnClickUnreceivedButton()
        .Subscribe([self] {
            if (self) self->ChangeTab(PresentBoxType::Unreceived);
        })
        .AddTo(this);
    _view->OnClickReceivingHistoryButton()
        .Subscribe([self] {
            if (self) self->ChangeTab(PresentBoxType::Received);
        })
        .AddTo(this);
    // Rows come into being with the list, so their receive buttons are bound as the view reports
    // each new row.
    _view->SetOnInstantiateItem([self](Engine::GameObject& item) {
        if (self) self->OnInstantiateItem(item);
    });
}

void PresentBoxPresenter::OnInstantiateItem(Engine::GameObject& item) {
    auto row = item.GetComponent<PresentPanelView>();
    if (!row) return;
    Engine::Ref<PresentBoxPresenter> self(this);
    // The click brings the present's id along, so the handler needs no entry stored with the row.
    row->OnClickReceivingButton()
        .Subscribe([self](const std::int32_t& presentId) {
            if (self) self->OnClickReceiving(presentId);
        })
        .AddTo(this);
}

void PresentBoxPresenter::OnClickReceiving(std::int32_t presentId) {
    if (!_model) return;
    // Looked up afresh at the click: an entry no longer waiting is not found and the click has no
    // effect.
    auto entry = _model->GetPresentData(presentId);
    if (!entry) return;
    OpenReceivingDialog({std::move(entry)}, false).Forget();
}

void PresentBoxPresenter::ChangeTab(PresentBoxType tab) {
    // Choosing the tab already shown costs no rebuild.
    if (!_model || _model->PresentBoxType == tab) return;
    _model->PresentBoxType = tab;
    Refill();
}

void PresentBoxPresenter::Refill() {
    if (_view) _view->SetParameters(CreatePresentBoxViewParameter());
}

void PresentBoxPresenter::OpenPresentBoxDialog() {
    if (!_model || !_view) return;
    // The store may have changed since the last server step, so the lists are rebuilt before the
    // parameters are read from them.
    _model->UpdatePresentData();
    auto param = CreatePresentBoxViewParameter();
    // One box at a time: a second opening refills the one shown.
    if (_view->IsOpen()) {
        _view->SetParameters(std::move(param));
        return;
    }
    CommonDialog::Open<PresentBoxView>(std::move(param), [](const Engine::Ref<Orvane::DialogButton>& button) {
        // Decision is the button type that closes the box; other buttons are left to the
        // subscriptions made in Bind.
        if (button && button->ButtonType() == DialogButtonType::Decision) CommonDialog::Close<PresentBoxView>();
    });
}

std::shared_ptr<PresentBoxViewParameter> PresentBoxPresenter::CreatePresentBoxViewParameter() {
    auto param = std::make_shared<PresentBoxViewParameter>();
    const PresentBoxType tab = _model ? _model->PresentBoxType : PresentBoxType::Unreceived;
    const bool unreceived = tab == PresentBoxType::Unreceived;
    // An empty list that outlives the call, so the reference below has something to refer to
    // without a model and no list is copied.
    static const PresentBoxModel::PresentList none;
    const PresentBoxModel::PresentList& entries =
        !_model ? none : unreceived ? _model->PresentDataList : _model->ReceivedPresentDataList;
    for (const auto& entry : entries) {
        if (!entry) continue;
        // An entry whose item is not in the master data gives no row and is left out.
        if (auto row = CreatePresentPanelViewParameter(*entry, tab)) param->PresentPanelViewList.push_back(std::move(row));
    }
    param->AttentionText =
        Text(unreceived ? "PRESENT_BOX_UNRECEIVED_ATTENTION_STATEMENT" : "PRESENT_BOX_RECEIVING_ATTENTION_STATEMENT");
    param->CountText = Sys::Format(Text(unreceived ? "PRESENT_BOX_UNRECEIVED_COUNT" : "PRESENT_BOX_RECEIVING_COUNT"),
                                   static_cast<std::int32_t>(entries.size()));
    // Button B is the bulk receipt, which has no meaning for presents already received.
    param->IsUseBtnB = unreceived;
    param->Title = Text("PRESENT_BOX_TITLE");
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->BtnLabelB = Text("PRESENT_BOX_BULK_RECEIVING");
    param->PresentBoxType = tab;
    return param;
}

std::shared_ptr<PresentPanelViewParameter> PresentBoxPresenter::CreatePresentPanelViewParameter(const PresentData& entry,
                                                                                               PresentBoxType tab) {
    // Tested first, since the icon and the name below are both looked up by this item id.
    if (!IsKnownItem(entry.ItemId)) return nullptr;
    auto row = std::make_shared<PresentPanelViewParameter>();
    row->IconSpriteName = MasterManager::Instance().Item().GetIconFileName(entry.ItemId).Value();
    row->NameText = ItemName(entry.ItemId);
    // Replaces the plain name with the one that includes the count, as in the bulk reward's lines.
    if (entry.PresentType == PresentType::Item) row->NameText = SymbolLine(entry);
    row->DescriptionText = entry.Reason;
    const bool unreceived = tab == PresentBoxType::Unreceived;
    // An entry without a time keeps the label and the text at their defaults.
    if (entry.DateTime) {
        row->TimeLabel = unreceived ? "受取期限：" : "受取日時：";
        // A time the server gives in UTC shows in the device's own time.
        const Sys::DateTime shown =
            entry.DateTime->Kind() == Sys::DateTimeKind::Utc ? entry.DateTime->ToLocalTime() : *entry.DateTime;
        row->TimeText = shown.ToString(Text(unreceived ? "PRESENT_BOX_RECEIVING_PERIOD" : "PRESENT_BOX_RECEIVING_TIME"));
    }
    row->IsActiveButton = unreceived;
    // Comes back through the row's click and leads OnClickReceiving to the entry.
    row->PresentId = entry.PresentId;
    return row;
}

bool PresentBoxPresenter::IsKnownItem(std::int32_t itemId) {
    if (MasterManager::Instance().Item().HasKey(itemId)) return true;
    // insert reports true just the first time an id goes in, so an unknown item is logged once per
    // presenter although it is tested again at every refill.
    if (_missingItemsLogged.insert(itemId).second)
        Sys::Debug::LogWarning("プレゼントのアイテムがItemマスターデータに存在しません：" + std::to_string(itemId));
    return false;
}

// The entries are taken by value because the coroutine outlives its caller and the model's lists
// are replaced during the awaits. Callers must pass no null entry, as they are read without a
// test; both callers filter them out.
Tasks::Task<void> PresentBoxPresenter::OpenReceivingDialog(std::vector<std::shared_ptr<PresentData>> entries, bool isBulk) {
    // A bulk click on an empty box ends here, with no request and no dialog.
    if (entries.empty()) co_return;
    Engine::Ref<PresentBoxPresenter> self(this);
    const Engine::Ref<PresentBoxModel> model = _model;
    if (!model) co_return;
    Sys::Debug::Log("受け取る");
    std::vector<std::int32_t> ids;
    ids.reserve(entries.size());
    for (const auto& entry : entries) ids.push_back(entry->PresentId);
    const bool received = co_await model->ReceiveDeliveryItems(std::move(ids));
    if (!self || !model) co_return;
    // This receipt's change count, before a later receipt's answer replaces it.
    const std::int32_t changeCount = RuntimeData::Instance().UserDeliveryItems.ChangeCount;
    // Requested after a failed receipt too; when it succeeds it also rebuilds the lists, so the
    // refill shows the store's latest state.
    const bool logs = co_await model->GetDeliveryItemLogs();
    if (!self || !model) co_return;
    if (!logs) Sys::Debug::Log("GetDeliveryItemLogs失敗");
    // Placed before the test of the receipt, so the box is refreshed whether or not the presents
    // were received.
    Refill();
    // No reward dialog for a failed receipt.
    if (!received) co_return;
    co_await OpenRewardDialog(std::move(entries), isBulk, changeCount);
}

Tasks::Task<void> PresentBoxPresenter::OpenRewardDialog(std::vector<std::shared_ptr<PresentData>> entries, bool isBulk,
                                                        std::int32_t changeCount) {
    Engine::Ref<PresentBoxPresenter> self(this);
    auto param = std::make_shared<ReceivingViewParameter>();
    param->Title = Text("REWARD_RECEIVING_TITLE");
    param->BtnLabelA = Text("REWARD_RECEIVING_OK");
    param->IsUseBtnB = false;
    param->UseBackAreaClose = false;
    // The text stays empty at a count of zero or less.
    param->ChangePointText = changeCount > 0 ? Sys::Format(Text("REWARD_CHANGE_MULTI"), changeCount) : std::string();
    if (!isBulk) {
        // front() relies on the caller having turned away an empty list. The reference stays valid
        // across the icon's await because the coroutine owns the list.
        const PresentData& entry = *entries.front();
        // Without master data there is no name or icon to show, so the dialog does not open.
        if (!IsKnownItem(entry.ItemId)) co_return;
        Engine::SpritePtr icon;
        // Without the sprite manager the icon stays empty and the dialog still opens with its
        // text.
        if (auto sprites = SpriteManager::Instance()) {
            Tasks::Task<Engine::SpritePtr> load = sprites->GetItemIcon(entry.ItemId);
            icon = co_await TaskExtension::ResultOrDefault(std::move(load), "A reward's icon could not be loaded");
            if (!self) co_return;
        }
        param->IconSprite = std::move(icon);
        param->ReceivingContentText = Sys::Format(Text("REWARD_RECEIVING_EARN_TEXT"), ItemName(entry.ItemId),
                                                  ReceivingViewParameter::CountText(entry.ItemId, entry.ItemsCount));
        param->IsBulkReceiving = false;
    } else {
        // One line per entry of a known item, with no break after the last.
        std::string lines;
        // Tracks written lines rather than the loop position: if the first of three entries is
        // unknown, the second starts the text without a break and the third adds one before
        // itself.
        bool first = true;
        for (const auto& entry : entries) {
            if (!IsKnownItem(entry->ItemId)) continue;
            if (!first) lines += "\n";
            first = false;
            lines += SymbolLine(*entry);
        }
        param->SupplementText = Text("REWARD_RECEIVING_SUPPLEMENT");
        param->ReceivingContentText = std::move(lines);
        param->IsBulkReceiving = true;
    }
    // The callback ignores which button was pressed, as button B is switched off above and any
    // press means done.
    CommonDialog::Open<ReceivingView>(std::move(param), [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<ReceivingView>();
    });
}
