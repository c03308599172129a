/*
 * Models an event and the user's part in it. One answer brings the event, its reward steps and
 * buffs, the user's progress and the log of received steps; these records refer to each other by
 * id, not by pointer. A claim then posts the id of one step and gets back a delivery item and a
 * new log record. The JSON_FORMATTER list after each struct pairs its members with their keys.
 */
#pragma once
// Time-limited event records, requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The event that is running now.
struct Event : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    Sys::NullableString SkName;
    Sys::NullableString TopImage;
    std::int32_t InfoImageId = 0;
    Sys::NullableString InfoText;
    Sys::NullableString SkPickUp;
    // Either end of the period can be empty, so check both optionals before comparing them with
    // the current time.
    std::optional<Sys::DateTime> StartAt;
    std::optional<Sys::DateTime> EndAt;
};
JSON_FORMATTER(Event,
    ("id", Id),
    ("sk_name", SkName),
    ("top_image", TopImage),
    ("info_image_id", InfoImageId),
    ("info_text", InfoText),
    ("sk_pick_up", SkPickUp),
    ("start_at", StartAt),
    ("end_at", EndAt))

// One reward step of the event.
struct EventReward : Orvane::Network::ApiModel {
    // This is the id that a claim sends and that UserEventRewardLog keeps as EventRewardId. For
    // example, the step with Id 7 has been received when a log of this user has EventRewardId 7.
    std::int32_t Id = 0;
    std::int32_t EventId = 0;
    // An integer used as a flag, not a bool.
    std::int32_t IsPremium = 0;
    std::int32_t ConditionalNum = 0;
    // Item and amount belong together: RewardItemNum says how many of RewardItemId the step gives.
    std::int32_t RewardItemId = 0;
    std::int32_t RewardItemNum = 0;
};
JSON_FORMATTER(EventReward,
    ("id", Id),
    ("event_id", EventId),
    ("is_premium", IsPremium),
    ("conditional_num", ConditionalNum),
    ("reward_item_id", RewardItemId),
    ("reward_item_num", RewardItemNum))

// One buff of the event: owning its item raises the multiplier of the event points.
struct EventBuff : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t EventId = 0;
    // The item whose ownership turns the buff on; Id is the key of the buff record itself, so do
    // not look up the item by it.
    std::int32_t ItemId = 0;
    Sys::NullableString SkBuffDescription;
    std::int32_t BuffType = 0;
    std::int32_t BuffValue = 0;
};
JSON_FORMATTER(EventBuff,
    ("id", Id),
    ("event_id", EventId),
    ("item_id", ItemId),
    ("sk_buff_description", SkBuffDescription),
    ("buff_type", BuffType),
    ("buff_value", BuffValue))

// The user's progress in the running event.
struct UserEvent : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    // Refers to Event::Id, while Id above is the key of this progress record.
    std::int32_t EventId = 0;
    std::int32_t ClickCount = 0;
    // Empty when the record holds no time for a click update.
    std::optional<Sys::DateTime> ClickUpdatedAt;
};
JSON_FORMATTER(UserEvent,
    ("id", Id),
    ("user_id", UserId),
    ("event_id", EventId),
    ("click_count", ClickCount),
    ("click_updated_at", ClickUpdatedAt))

// One received reward step.
struct UserEventRewardLog : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t EventId = 0;
    // Refers to EventReward::Id. Compare this field, not Id, when working out which steps are
    // still open.
    std::int32_t EventRewardId = 0;
};
JSON_FORMATTER(UserEventRewardLog,
    ("id", Id),
    ("user_id", UserId),
    ("event_id", EventId),
    ("event_reward_id", EventRewardId))

// The answer of "/event/get_event_data".
struct GetEventDataResponse : Orvane::Network::ApiModel {
    // The qualified type name keeps the member Event from clashing with the type Event. This
    // pointer and UserEvent can each be null, so test them separately.
    std::shared_ptr<::Server::Models::Event> Event;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::EventReward>>> EventRewards;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::EventBuff>>> EventBuffs;
    std::shared_ptr<::Server::Models::UserEvent> UserEvent;
    // To find the open steps, take the EventRewards entries whose Id does not occur here as
    // EventRewardId. With steps 1, 2 and 3 and logs for 1 and 2, step 3 is left.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserEventRewardLog>>> UserEventRewardLogs;
};
JSON_FORMATTER(GetEventDataResponse,
    ("event", Event),
    ("event_rewards", EventRewards),
    ("event_buffs", EventBuffs),
    ("user_event", UserEvent),
    ("user_event_reward_logs", UserEventRewardLogs))

// The body of "/event/receive_event_reward".
struct ReceiveEventRewardRequest : Orvane::Network::ApiModel {
    // Takes the Id of an EventReward; neither the event nor the user is named in this body.
    std::int32_t EventRewardId = 0;
};
JSON_FORMATTER(ReceiveEventRewardRequest,
    ("event_reward_id", EventRewardId))

// The answer of "/event/receive_event_reward".
struct ReceiveEventRewardResponse : Orvane::Network::ApiModel {
    // The reward comes as a delivery item rather than a UserItem, so this answer holds no updated
    // item counts.
    std::shared_ptr<::Server::Models::UserDeliveryItem> UserDeliveryItem;
    // A single record, not the whole list; a caller that keeps UserEventRewardLogs has to add it
    // there for the step to count as received.
    std::shared_ptr<::Server::Models::UserEventRewardLog> UserEventRewardLog;
};
JSON_FORMATTER(ReceiveEventRewardResponse,
    ("user_delivery_item", UserDeliveryItem),
    ("user_event_reward_log", UserEventRewardLog))

}  // namespace Server::Models
