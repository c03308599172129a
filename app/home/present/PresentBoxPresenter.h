#pragma once
// The present box's presenter on the home scene. Its start asks the server for both lists (the scene becomes
// ready only after both answers), binds the box's buttons and rows, then reports ready. The home screen's box
// button opens the box through OpenPresentBoxDialog (looked up on the event bus): the lists are rebuilt from the
// runtime store, without a server call, and the box opens on the tab last shown.
//
// A receipt (a row's receive button, or the bulk button for every waiting entry) sends the entry ids; whatever
// its result the received list is asked for again and the box refilled; only a receipt that succeeded opens the
// reward dialog (ReceivingView): the single layout with the item's icon once it has loaded, or the bulk layout
// with one line per entry whose item the item master has. Receipts are not serialised here: a second press starts
// a second receipt, which the call queue sends after the first. Entries whose item the item master lacks get no
// row and no line (logged once per item), but count in the tab's count and go with a bulk receipt.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "app/home/present/PresentBoxModel.h"
#include "app/home/present/PresentBoxView.h"
#include "app/home/present/PresentBoxViewParameter.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class PresentBoxPresenter final : public Orvane::PresenterBase {
public:
    // Opens the box on the current tab (refills it when it is open already).
    void OpenPresentBoxDialog();

    // Authored by the scene builder.
    Engine::Ref<PresentBoxModel> _model;
    Engine::Ref<PresentBoxView> _view;

protected:
    void Initialize() override;

private:
    Tasks::Task<void> StartUp();
    void Bind();
    void ChangeTab(PresentBoxType tab);
    void Refill();
    void OnInstantiateItem(Engine::GameObject& item);
    void OnClickReceiving(std::int32_t presentId);
    std::shared_ptr<PresentBoxViewParameter> CreatePresentBoxViewParameter();
    // None for an entry whose item the item master lacks.
    std::shared_ptr<PresentPanelViewParameter> CreatePresentPanelViewParameter(const PresentData& entry, PresentBoxType tab);
    bool IsKnownItem(std::int32_t itemId);
    Tasks::Task<void> OpenReceivingDialog(std::vector<std::shared_ptr<PresentData>> entries, bool isBulk);
    Tasks::Task<void> OpenRewardDialog(std::vector<std::shared_ptr<PresentData>> entries, bool isBulk,
                                       std::int32_t changeCount);

    std::set<std::int32_t> _missingItemsLogged;
};
