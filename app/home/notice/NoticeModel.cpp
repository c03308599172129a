/*
 * Works out the answers the notice badges need by scanning the lists in RuntimeData at the moment
 * of the call and stopping at the first match. What the model keeps itself is the story threshold,
 * the story answer once it is true, and the level-up button states. The story answer leans on a
 * server call started in Initialize; until that lowers the threshold from 10000, a lower player
 * level gives false. Level-up answers depend on states pushed in through InputCanLvUp, so a
 * category with no recorded button gives false.
 */
#include "app/home/notice/NoticeModel.h"

#include <memory>
#include <string>
#include <vector>

#include "app/api/StoryAPI.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "framework/network/ServerDateTime.h"
#include "platform/core/Debug.h"

namespace {

constexpr std::int32_t StateUnreceived = 0;        // present box: not received yet
constexpr std::int32_t StateMissionComplete = 2;   // missions: achieved, reward not received
constexpr std::int32_t ReadStatusUnread = 0;

}  // namespace

void NoticeModel::Initialize() {
    ModelBase::Initialize();
    InitStoryNotice();
}

Tasks::Task<void> NoticeModel::InitStoryNotice() {
    Engine::Ref<NoticeModel> self(this);
    // The wrapper lives as long as its call, whatever becomes of the model.
    auto api = std::make_shared<StoryAPI>();
    // The model can be destroyed while the list is on its way, so self is tested before any member
    // is touched again.
    const bool loaded = co_await api->GetStoryList();
    if (!self || !loaded) co_return;
    RuntimeData& store = RuntimeData::Instance();
    const std::int32_t level = store.UserHome.Level;
    const Sys::DateTime now = Orvane::Network::ServerDateTime::Now();
    const std::vector<std::shared_ptr<Server::Models::Story>> stories = store.Storys.Data();
    for (const auto& story : stories) {
        if (!story) continue;
        if (!story->ViewAt) {
            Sys::Debug::Log("公開日時のないストーリーはバッジの対象外です：" + std::to_string(story->Id));
            continue;
        }
        const std::int32_t openLv = LmrUtils::GetStoryOpenLv(story->Id);
        // Keeps the lowest level still ahead of the player. At level 12 with released stories
        // opening at 10, 15 and 20, the 10 is skipped as already open, 15 is kept, and 20 is not
        // lower than 15.
        if (level < openLv && *story->ViewAt <= now && openLv < _nextStoryOpenLv) _nextStoryOpenLv = openLv;
    }
}

bool NoticeModel::HasNewStory() {
    if (_hasNewStory) return true;
    _hasNewStory = RuntimeData::Instance().UserHome.Level >= _nextStoryOpenLv;
    return _hasNewStory;
}

bool NoticeModel::CanLvUp(std::int32_t category) const {
    // Integer division takes the category from the id: 20001 / 10000 is 2, the slot number of the
    // first level-up badge.
    for (const auto& [itemId, canLvUp] : _canLvUps)
        if (itemId / 10000 == category && canLvUp) return true;
    return false;
}

bool NoticeModel::CanDownloadSong() const {
    auto sound = SoundManager::Instance();
    // Without the sound manager nothing can be said about the device's songs, so the badge stays
    // off.
    if (!sound) return false;
    for (const auto& song : RuntimeData::Instance().UserMusics.Data())
        if (song && !sound->IsDownloadSong(song->MusicId)) return true;
    return false;
}

bool NoticeModel::HasUnreceivedPresent() const {
    for (const auto& item : RuntimeData::Instance().UserDeliveryItems.Data())
        if (item && item->State == StateUnreceived) return true;
    return false;
}

bool NoticeModel::HasCompleteMission() const {
    for (const auto& mission : RuntimeData::Instance().UserMissions.Data())
        if (mission && mission->State == StateMissionComplete) return true;
    return false;
}

bool NoticeModel::HasUnreadNews() const {
    for (const auto& news : RuntimeData::Instance().NewsObjects.Data())
        if (news && news->ReadStatus == ReadStatusUnread) return true;
    return false;
}

bool NoticeModel::InputCanLvUp(std::int32_t itemId, bool canLvUp) {
    const auto it = _canLvUps.find(itemId);
    // Must be worked out before the write below, which would insert an unknown id or overwrite the
    // old state and make the two look equal.
    const bool changed = it == _canLvUps.end() || it->second != canLvUp;
    _canLvUps[itemId] = canLvUp;
    return changed;
}
