/*
 * Pins the JSON form of the event models: the event itself, its rewards and buffs, the user's
 * progress and the two answers that bundle them. Small models are checked field by field, while
 * the bundles check that nested objects and lists arrive, sampling a few members of each and
 * leaving the others to the text comparison. A separate test covers what the full literals cannot
 * show, namely keys that are null or absent. Each test builds its own data, so order does not
 * matter.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(EventModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // The literals are split into adjacent raw strings that the compiler joins without a
    // separator. The closing )" of a piece is not part of the JSON, so the comma before it must
    // stay or two keys would run together.
    const std::vector<RoundTripCase> cases{
        Case<Event>(
            R"({"id":1,"sk_name":"s2","top_image":"s3","info_image_id":4,"info_text":"s5","sk_pick_up":"s6",)"
            R"("start_at":"2024-04-08T09:07:30.1234567Z","end_at":"2024-04-09T09:08:30.1234567Z"})",
            [](const Event& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.SkName, "s2");
                EXPECT_EQ(m.TopImage, "s3");
                EXPECT_EQ(m.InfoImageId, 4);
                EXPECT_EQ(m.InfoText, "s5");
                EXPECT_EQ(m.SkPickUp, "s6");
                // start_at and end_at differ in both day and minute (8 April 09:07, 9 April
                // 09:08), so swapping the two members would fail here.
                ExpectTime(m.StartAt, Utc(2024, 4, 8, 9, 7, 30, 1234567));
                ExpectTime(m.EndAt, Utc(2024, 4, 9, 9, 8, 30, 1234567));
            }),
        Case<EventReward>(
            R"({"id":9,"event_id":10,"is_premium":11,"conditional_num":12,"reward_item_id":13,"reward_item_num":14})",
            [](const EventReward& m) {
                EXPECT_EQ(m.Id, 9);
                EXPECT_EQ(m.EventId, 10);
                // The flag is held as a number: a bool member would turn 11 into true, which does
                // not compare equal to 11.
                EXPECT_EQ(m.IsPremium, 11);
                EXPECT_EQ(m.ConditionalNum, 12);
                EXPECT_EQ(m.RewardItemId, 13);
                EXPECT_EQ(m.RewardItemNum, 14);
            }),
        Case<EventBuff>(
            R"({"id":15,"event_id":16,"item_id":17,"sk_buff_description":"s18","buff_type":19,"buff_value":20})",
            [](const EventBuff& m) {
                EXPECT_EQ(m.Id, 15);
                EXPECT_EQ(m.EventId, 16);
                EXPECT_EQ(m.ItemId, 17);
                EXPECT_EQ(m.SkBuffDescription, "s18");
                EXPECT_EQ(m.BuffType, 19);
                EXPECT_EQ(m.BuffValue, 20);
            }),
        Case<UserEvent>(
            R"({"id":21,"user_id":22,"event_id":23,"click_count":24,"click_updated_at":"2024-04-26T09:25:30.1234567Z"})",
            [](const UserEvent& m) {
                EXPECT_EQ(m.Id, 21);
                EXPECT_EQ(m.UserId, 22);
                EXPECT_EQ(m.EventId, 23);
                EXPECT_EQ(m.ClickCount, 24);
                ExpectTime(m.ClickUpdatedAt, Utc(2024, 4, 26, 9, 25, 30, 1234567));
            }),
        Case<UserEventRewardLog>(
            R"({"id":26,"user_id":27,"event_id":28,"event_reward_id":29})",
            [](const UserEventRewardLog& m) {
                EXPECT_EQ(m.Id, 26);
                EXPECT_EQ(m.UserId, 27);
                EXPECT_EQ(m.EventId, 28);
                EXPECT_EQ(m.EventRewardId, 29);
            }),
        Case<GetEventDataResponse>(
            R"({"event":{"id":31,"sk_name":"s32","top_image":"s33","info_image_id":34,"info_text":"s35","sk_pick_up":"s36",)"
            R"("start_at":"2024-04-10T09:37:30.1234567Z","end_at":"2024-04-11T09:38:30.1234567Z"},"event_rewards":[{"id":40,)"
            R"("event_id":41,"is_premium":42,"conditional_num":43,"reward_item_id":44,"reward_item_num":45},null],)"
            R"("event_buffs":[{"id":47,"event_id":48,"item_id":49,"sk_buff_description":"s50","buff_type":51,)"
            R"("buff_value":52},null],"user_event":{"id":54,"user_id":55,"event_id":56,"click_count":57,)"
            R"("click_updated_at":"2024-04-03T09:58:30.1234567Z"},"user_event_reward_logs":[{"id":60,"user_id":61,)"
            R"("event_id":62,"event_reward_id":63},null]})",
            [](const GetEventDataResponse& m) {
                // The member has the same name as its model type and is a pointer, so its presence
                // is asserted before anything is read through it.
                ASSERT_NE(m.Event, nullptr);
                EXPECT_EQ(m.Event->Id, 31);
                ExpectTime(m.Event->EndAt, Utc(2024, 4, 11, 9, 38, 30, 1234567));
                ASSERT_NE(m.EventRewards, nullptr);
                // The size is asserted before indexing, because reading entry 1 of a shorter
                // vector would be undefined behaviour rather than a test failure.
                ASSERT_EQ(m.EventRewards->size(), 2u);
                EXPECT_EQ((*m.EventRewards)[1], nullptr);
                ASSERT_NE((*m.EventRewards)[0], nullptr);
                EXPECT_EQ((*m.EventRewards)[0]->Id, 40);
                // Checking the first and last key of the entry (40 and 45) shows that the object
                // was read from end to end; the keys between them are compared when the text is
                // written back.
                EXPECT_EQ((*m.EventRewards)[0]->RewardItemNum, 45);
                ASSERT_NE(m.EventBuffs, nullptr);
                ASSERT_EQ(m.EventBuffs->size(), 2u);
                EXPECT_EQ((*m.EventBuffs)[1], nullptr);
                ASSERT_NE((*m.EventBuffs)[0], nullptr);
                EXPECT_EQ((*m.EventBuffs)[0]->Id, 47);
                EXPECT_EQ((*m.EventBuffs)[0]->BuffValue, 52);
                ASSERT_NE(m.UserEvent, nullptr);
                EXPECT_EQ(m.UserEvent->Id, 54);
                // Minute 58 and day 3 belong to this nested user_event; the event's own times lie
                // on 10 and 11 April, so a mix-up between the objects would be seen.
                ExpectTime(m.UserEvent->ClickUpdatedAt, Utc(2024, 4, 3, 9, 58, 30, 1234567));
                ASSERT_NE(m.UserEventRewardLogs, nullptr);
                ASSERT_EQ(m.UserEventRewardLogs->size(), 2u);
                EXPECT_EQ((*m.UserEventRewardLogs)[1], nullptr);
                ASSERT_NE((*m.UserEventRewardLogs)[0], nullptr);
                EXPECT_EQ((*m.UserEventRewardLogs)[0]->Id, 60);
                EXPECT_EQ((*m.UserEventRewardLogs)[0]->EventRewardId, 63);
            }),
        Case<ReceiveEventRewardRequest>(
            R"({"event_reward_id":64})",
            [](const ReceiveEventRewardRequest& m) {
                EXPECT_EQ(m.EventRewardId, 64);
            }),
        Case<ReceiveEventRewardResponse>(
            R"({"user_delivery_item":{"id":66,"user_id":67,"reason_id":68,"reason_value":69,"expire":70,"item_id":71,)"
            R"("item_count":72,"state":73,"state_changed_at":"2024-04-19T09:14:30.1234567Z",)"
            R"("created_date":"2024-03-20T10:15:00Z"},"user_event_reward_log":{"id":77,"user_id":78,"event_id":79,)"
            R"("event_reward_id":80}})",
            [](const ReceiveEventRewardResponse& m) {
                ASSERT_NE(m.UserDeliveryItem, nullptr);
                EXPECT_EQ(m.UserDeliveryItem->Id, 66);
                // created_date has whole seconds, so Utc is called without a fraction, and the
                // write-back must give 10:15:00Z with no decimals. The neighbouring
                // state_changed_at keeps its seven digits, so both forms occur in one object.
                ExpectTime(m.UserDeliveryItem->CreatedDate, Utc(2024, 3, 20, 10, 15, 0));
                ASSERT_NE(m.UserEventRewardLog, nullptr);
                EXPECT_EQ(m.UserEventRewardLog->Id, 77);
                EXPECT_EQ(m.UserEventRewardLog->EventRewardId, 80);
            }),
    };
    // A failed ASSERT returns from its own lambda, not from this test, so the loop can go on to
    // the next entry.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// Covers the small request and the ways in which a value can be missing from an answer.
TEST(EventModelsTest, ReceiveRequestAndOptionalEnd) {
    ReceiveEventRewardRequest request;
    request.EventRewardId = 12;
    EXPECT_EQ(Write(request), R"({"event_reward_id":12})");
    // An absent end_at leaves the optional empty and is no error, although most other keys are
    // missing from this text too.
    EXPECT_FALSE(Read<Event>(R"({"id":5})").EndAt.has_value());
    // An explicit null gives the same empty optional, so callers cannot tell it from an absent
    // key.
    EXPECT_FALSE(Read<Event>(R"({"id":5,"end_at":null})").EndAt.has_value());
    // The answer may carry the log without the delivery item; the absent object stays a null
    // pointer instead of becoming a default-built one.
    EXPECT_EQ(Read<ReceiveEventRewardResponse>(R"({"user_event_reward_log":{"event_reward_id":3}})").UserDeliveryItem,
              nullptr);
}

}  // namespace
