/*
 * Fills one skill row from master data and forwards its button clicks. SetInfo stores the id
 * before it waits for the icon, so Id() and the click stream have it while the load is still
 * running. The widgets are tested before use, so a row built without one of them skips that part.
 */
#include "app/home/clicker/SkillItem.h"

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/master/MasterManager.h"

Tasks::Task<void> SkillItem::SetInfo(int skillId) {
    _id = skillId;
    const Engine::Ref<SkillItem> self(this);
    MasterManager& masters = MasterManager::Instance();
    const std::optional<MasterData::Item> item = masters.Item().GetItemById(skillId);
    const Sys::NullableString iconFile = item ? item->IconFile() : Sys::NullableString();
    // An icon the content does not hold leaves the icon empty (logged).
    Engine::SpritePtr icon = co_await ResourceLoaderManager::LoadImageOrNone(
        iconFile.Value(), "スキルアイコンを読み込めません:" + iconFile.Value());
    // The row may have gone with its tab while the icon loaded.
    if (!self) co_return;
    if (_imgIcon) _imgIcon->SetSprite(icon);
    if (_txtName) _txtName->SetText(std::string(masters.Text().GetItemName(skillId).View()));
}

void SkillItem::SetLvUpBtnInfo(const LvUpButtonInfo& info) {
    if (_btnLvUp) _btnLvUp->SetLvUpButtonInfo(info);
}

void SkillItem::SetDesc(std::string text) {
    if (_txtDescription) _txtDescription->SetText(std::move(text));
}

Rx::Observable<int> SkillItem::OnLvUpSkill() {
    if (!_btnLvUp) return Rx::Observable<int>::Create([](const Rx::Observer<int>&) { return Rx::Subscription(); });
    const Engine::Ref<SkillItem> self(this);
    // The id is read at each click rather than at subscription, so a stream taken before SetInfo
    // still yields the later id. A row that is gone yields 0.
    return _btnLvUp->OnClickAndLongTapRepeatAsObservable().Select(
        [self](const Rx::Unit&) { return self ? self->_id : 0; });
}
