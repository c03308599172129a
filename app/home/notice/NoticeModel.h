#pragma once
// The answers behind the home screen's notice badges, read from the client state: a newly unlocked story, a
// level-up that can be bought in one of the four level-up categories, a song to download, an unreceived
// present, a completed mission and unread news.
//
// The story badge: at start the model asks the server for the story list and keeps the lowest open level of the
// stories already released by time but still locked by the player's level. Once a check finds the player at or
// above that level the answer stays true for the life of the scene.

#include <cstdint>
#include <map>

#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class NoticeModel : public Orvane::ModelBase {
public:
    // No story is waiting for a level.
    static constexpr std::int32_t NoStoryOpenLv = 10000;

    // The base start-up, then InitStoryNotice, not awaited.
    void Initialize() override;
    // Fetches the story list and sets the next story open level. A failed list leaves it as it was; a story the
    // server sent without a view time is skipped, with a log line.
    Tasks::Task<void> InitStoryNotice();

    bool HasNewStory();
    // Some level-up button of this category (item id / 10000) can be pressed.
    bool CanLvUp(std::int32_t category) const;
    // Some owned song is not on the device.
    bool CanDownloadSong() const;
    bool HasUnreceivedPresent() const;
    bool HasCompleteMission() const;
    bool HasUnreadNews() const;
    // Stores the state of one level-up button; true when the button was not known or its state changed.
    bool InputCanLvUp(std::int32_t itemId, bool canLvUp);

    std::int32_t NextStoryOpenLv() const { return _nextStoryOpenLv; }

private:
    bool _hasNewStory = false;
    std::int32_t _nextStoryOpenLv = NoStoryOpenLv;
    std::map<std::int32_t, bool> _canLvUps;
};
