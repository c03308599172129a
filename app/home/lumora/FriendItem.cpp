/*
 * Shows one classmate and keeps the row current. SetInfo stores the id and loads name and face;
 * SetState writes the button, level and effect text for that id and sets off the remark when a run
 * begins; Update counts the remark's time down and moves the meter. The id must be set before
 * SetState, since the effect text and the remark's key are looked up by it.
 */
#include "app/home/lumora/FriendItem.h"

#include <cmath>
#include <exception>

#include "app/common/ext/Utils.h"
#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Awaitables.h"

Rx::Observable<std::int32_t> FriendItem::OnUseFriend() {
    if (!_btnUse) return {};
    // The id is read at the click, so a subscription made before SetInfo still reports the row's
    // current classmate.
    return _btnUse->OnClickAsObservable().Select([this](const Rx::Unit&) { return _id; });
}

Tasks::Task<void> FriendItem::SetInfo(std::int32_t id) {
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    _id = id;
    MasterManager& masters = MasterManager::Instance();
    const std::string name = masters.Text().GetItemName(id).Value();
    const std::string icon = masters.Item().GetIconFileName(id).Value();
    // A face the content does not hold leaves the face empty (logged).
    Engine::SpritePtr face = co_await ResourceLoaderManager::LoadImageOrNone(icon, "クラスメイトの顔を読み込めません:" + icon);
    // The row may have been destroyed during the load; leaving here keeps the lines below from
    // touching its members.
    destroyed.ThrowIfCancellationRequested();
    if (_imgFace && face) _imgFace->SetSprite(face);
    if (_txtName) _txtName->SetText(name);
    if (_objBalloon) _objBalloon->SetActive(false);
    if (_txtTalk) _txtTalk->SetText("");
}

void FriendItem::SetState(FriendConst::FriendState state, std::int32_t sec, std::int32_t num, bool isUse) {
    // Pressing needs both isUse and no seconds left, while the button's picture and text colour
    // further down follow isUse alone.
    if (_btnUse) _btnUse->SetInteractable(isUse && sec == 0);
    if (_imgMeter) _imgMeter->GetGameObject().SetActive(state == FriendConst::FriendState::Run);
    std::string label;
    switch (state) {
        case FriendConst::FriendState::Stop: label = "使用可能まで\n" + Utils::SecondToTimeString(sec); break;
        case FriendConst::FriendState::Run:
            // A rise in the seconds marks a new run: going from 0 to 30 shows a remark, the
            // following 29 and 28 do not. _preSec is stored in every state, so the comparison is
            // with the previous call whatever its state was.
            if (_preSec < sec) ShowTalk();
            label = "使用中\n" + Utils::SecondToTimeString(sec);
            break;
        case FriendConst::FriendState::Open: label = "使用"; break;
    }
    const std::int32_t type = isUse ? LmrConst::BtnTypePink : LmrConst::BtnTypeBlack;
    if (_btnUse) {
        if (auto text = _btnUse->BaseTxt()) {
            text->SetText(label);
            if (auto color = LmrConst::BtnTypeTextColorOf(type)) text->SetColor(*color);
        }
        auto sprites = SpriteManager::Instance();
        if (auto image = _btnUse->BaseImg(); image && sprites) image->SetSprite(sprites->GetBtnSprite(type));
    }
    if (_txtCount) _txtCount->SetText(num <= 0 ? std::string("未所持") : Sys::Format("Lv{0}/999", num));
    if (_txtDescription) {
        MasterManager& masters = MasterManager::Instance();
        std::string key;
        std::int32_t power = 0;
        for (const auto& row : masters.Friend().FriendList())
            if (row.Id() == _id) {
                key = row.SkPowerUpDesc().Value();
                power = row.Power();
                break;
            }
        // Each item level adds one second: a default of 30 at level 5 shows 35. The sum is made in
        // 64 bits.
        const std::int64_t runSec = static_cast<std::int64_t>(masters.ClassmateItem().GetDefaultRunSec(_id)) +
                                    RuntimeData::Instance().GetItemLv(_id);
        _txtDescription->SetText(Sys::Format(masters.Text().GetTextByKey(key).Value(), power, runSec));
    }
    _preSec = sec;
}

void FriendItem::ShowTalk() {
    const int n = Utils::Random(1, 2);
    const std::string key = Sys::Format("TALK_{0}_{1}", _id, n);
    if (_txtTalk) _txtTalk->SetText(MasterManager::Instance().Text().GetTextByKey(key).Value());
    if (_objBalloon) _objBalloon->SetActive(true);
    _timeTalk = TalkSec;
}

void FriendItem::Update() {
    ComponentBase::Update();
    if (_objBalloon && _objBalloon->ActiveSelf()) {
        _timeTalk -= Engine::Time::DeltaTime();
        if (_timeTalk < 0) _objBalloon->SetActive(false);
    }
    // The fraction of the game time is the fill: 12.25 gives 0.25, and running rows fill in step
    // because they read the same clock.
    if (_imgMeter && _imgMeter->GetGameObject().ActiveSelf())
        _imgMeter->SetFillAmount(std::fmod(Engine::Time::GameTime(), 1.0f));
}
