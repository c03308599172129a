/*
 * Pins the JSON form of the home screen models: the large start answer, and the request and answer
 * pairs for hearts, levels, layout, skills, classmates and consumables. Full literals are read,
 * inspected and written again, with nested user objects sampled by a few members. The later tests
 * look at what such literals cannot prove, such as near-miss keys being skipped, an object refused
 * where a list is due, zero kept apart from null, and the exact notation of very large and very
 * small numbers. No test relies on another, but the literals depend on the key order in which the
 * models write.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(HomeModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // To add a key to a model, put it in the literal at the place where the model writes it, since
    // the comparison covers the whole text. Keys are numbered through the table, so values after a
    // new one need not be renumbered as long as they stay distinct within their literal.
    const std::vector<RoundTripCase> cases{
        Case<UserHome>(
            R"({"id":1,"user_id":2,"repeat_type":3,"music_id":4,"place_item_id":5,"level":6,"heart_count":7.5,)"
            R"("heart_updated_at":"2024-04-09T09:08:30.1234567Z","return_heart_count":9.5,"event_heart_count":10.5,)"
            R"("total_play_time":11})",
            [](const UserHome& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.UserId, 2);
                EXPECT_EQ(m.RepeatType, 3);
                EXPECT_EQ(m.MusicId, 4);
                EXPECT_EQ(m.PlaceItemId, 5);
                EXPECT_EQ(m.Level, 6);
                // Heart counts are doubles. The literals use halves because 7.5 has an exact
                // binary form, which makes a plain equality check valid.
                EXPECT_EQ(m.HeartCount, 7.5);
                // Seven fraction digits are kept on reading and writing; cutting them to
                // milliseconds would give .123 and fail.
                ExpectTime(m.HeartUpdatedAt, Utc(2024, 4, 9, 9, 8, 30, 1234567));
                EXPECT_EQ(m.ReturnHeartCount, 9.5);
                EXPECT_EQ(m.EventHeartCount, 10.5);
                EXPECT_EQ(m.TotalPlayTime, 11);
            }),
        Case<UserPlacement>(
            R"({"id":12,"user_id":13,"spot_item_id":14,"placement_type":15,"place_item_id":16,"param_1":17,"slot":18})",
            [](const UserPlacement& m) {
                EXPECT_EQ(m.Id, 12);
                EXPECT_EQ(m.UserId, 13);
                EXPECT_EQ(m.SpotItemId, 14);
                EXPECT_EQ(m.PlacementType, 15);
                EXPECT_EQ(m.PlaceItemId, 16);
                // The key is param_1 with an underscore, although the member name has none.
                EXPECT_EQ(m.Param1, 17);
                EXPECT_EQ(m.Slot, 18);
            }),
        Case<GetHomeInfoResponse>(
            R"({"user":{"user_id":20,"nickname":"s21","platform_id":22,"free_crystal":23,"login_at":null,"login_days":25,)"
            R"("continuous_login_days":26,"tutorial_state":27,"tutorial_sequence":4294967324,)"
            R"("achievement_updated_at":"2024-04-02T09:29:30.1234567Z","state":null,)"
            R"("state_changed_at":"2024-04-04T09:31:30.1234567Z","crystal":32},"user_home":{"id":34,"user_id":35,)"
            R"("repeat_type":36,"music_id":37,"place_item_id":38,"level":39,"heart_count":40.5,)"
            R"("heart_updated_at":"2024-04-14T09:41:30.1234567Z","return_heart_count":42.5,"event_heart_count":43.5,)"
            R"("total_play_time":44},"user_placements":[{"id":46,"user_id":47,"spot_item_id":48,"placement_type":49,)"
            R"("place_item_id":50,"param_1":null,"slot":52},null],"user_items":[{"id":54,"user_id":55,"item_id":56,)"
            R"("item_count":57},null],"user_level_items":[{"id":59,"user_id":60,"category":61,"item_id":62,"level":63,)"
            R"("limit_over":64},null],"user_musics":[{"id":66,"user_id":67,"music_id":68,"is_repeat":69},null],)"
            R"("user_skills":[{"id":71,"user_id":72,"skill_id":73,"level":74,"buf_end_at":null,)"
            R"("next_usable_at":"2024-04-21T09:16:30.1234567Z"},null],"user_event":{"id":78,"user_id":79,"event_id":80,)"
            R"("click_count":81,"click_updated_at":"2024-04-27T09:22:30.1234567Z"},"user_advertisements":[{"id":84,)"
            R"("user_id":85,"advertisement_id":86,"view_count":87,"next_viewable_at":"2024-04-05T09:28:30.1234567Z"},null],)"
            R"("user_passport":{"id":90,"user_id":91,"passport_id":92,"use_tiket":93,)"
            R"("tiket_expiry":"2024-04-11T09:34:30.1234567Z","point":95,"point_updated_at":null},)"
            R"("user_consumable_items":[{"id":98,"user_id":99,"consumable_item_id":100,)"
            R"("buf_end_at":"2024-04-18T09:41:30.1234567Z"},null],"user_classmate_item_logs":[{"id":103,"user_id":104,)"
            R"("classmate_item_id":105,"buff_end_at":"2024-04-23T09:46:30.1234567Z"},null]})",
            [](const GetHomeInfoResponse& m) {
                // The start answer has twelve members, and each is checked for presence before
                // use. A null pointer ends this lambda at once, so later members are then not
                // reported.
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 20);
                // The user object also has null for login_at and state, and tutorial_sequence
                // 4294967324 (2^32 + 28). These are not compared as members, so the write-back is
                // what shows that null stays null and 64 bits are kept.
                EXPECT_EQ(m.User->Crystal, 32);
                ASSERT_NE(m.UserHome, nullptr);
                EXPECT_EQ(m.UserHome->Id, 34);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 44);
                ASSERT_NE(m.UserPlacements, nullptr);
                // A size of 2 means that the null after the placement was kept; the lists below
                // follow the same pattern of one object and one null.
                ASSERT_EQ(m.UserPlacements->size(), 2u);
                EXPECT_EQ((*m.UserPlacements)[1], nullptr);
                ASSERT_NE((*m.UserPlacements)[0], nullptr);
                EXPECT_EQ((*m.UserPlacements)[0]->Id, 46);
                // param_1 is null in this placement. That slot still reads 52 shows that the null
                // did not disturb the key after it.
                EXPECT_EQ((*m.UserPlacements)[0]->Slot, 52);
                ASSERT_NE(m.UserItems, nullptr);
                ASSERT_EQ(m.UserItems->size(), 2u);
                EXPECT_EQ((*m.UserItems)[1], nullptr);
                ASSERT_NE((*m.UserItems)[0], nullptr);
                EXPECT_EQ((*m.UserItems)[0]->Id, 54);
                EXPECT_EQ((*m.UserItems)[0]->ItemCount, 57);
                ASSERT_NE(m.UserLevelItems, nullptr);
                ASSERT_EQ(m.UserLevelItems->size(), 2u);
                EXPECT_EQ((*m.UserLevelItems)[1], nullptr);
                ASSERT_NE((*m.UserLevelItems)[0], nullptr);
                EXPECT_EQ((*m.UserLevelItems)[0]->Id, 59);
                EXPECT_EQ((*m.UserLevelItems)[0]->LimitOver, 64);
                ASSERT_NE(m.UserMusics, nullptr);
                ASSERT_EQ(m.UserMusics->size(), 2u);
                EXPECT_EQ((*m.UserMusics)[1], nullptr);
                ASSERT_NE((*m.UserMusics)[0], nullptr);
                EXPECT_EQ((*m.UserMusics)[0]->Id, 66);
                EXPECT_EQ((*m.UserMusics)[0]->IsRepeat, 69);
                ASSERT_NE(m.UserSkills, nullptr);
                ASSERT_EQ(m.UserSkills->size(), 2u);
                EXPECT_EQ((*m.UserSkills)[1], nullptr);
                ASSERT_NE((*m.UserSkills)[0], nullptr);
                EXPECT_EQ((*m.UserSkills)[0]->Id, 71);
                // buf_end_at is null in this skill while next_usable_at is set, so the two times
                // have to be handled separately.
                ExpectTime((*m.UserSkills)[0]->NextUsableAt, Utc(2024, 4, 21, 9, 16, 30, 1234567));
                ASSERT_NE(m.UserEvent, nullptr);
                EXPECT_EQ(m.UserEvent->Id, 78);
                ExpectTime(m.UserEvent->ClickUpdatedAt, Utc(2024, 4, 27, 9, 22, 30, 1234567));
                ASSERT_NE(m.UserAdvertisements, nullptr);
                ASSERT_EQ(m.UserAdvertisements->size(), 2u);
                EXPECT_EQ((*m.UserAdvertisements)[1], nullptr);
                ASSERT_NE((*m.UserAdvertisements)[0], nullptr);
                EXPECT_EQ((*m.UserAdvertisements)[0]->Id, 84);
                // View count and next time belong to the advertisement entry; the time is compared
                // because it is the last key of the object.
                ExpectTime((*m.UserAdvertisements)[0]->NextViewableAt, Utc(2024, 4, 5, 9, 28, 30, 1234567));
                ASSERT_NE(m.UserPassport, nullptr);
                EXPECT_EQ(m.UserPassport->Id, 90);
                // The passport's last key is null and must give an empty optional, not the zero
                // date. Its keys use_tiket and tiket_expiry are spelled that way on the wire and
                // are held by the write-back.
                EXPECT_FALSE(m.UserPassport->PointUpdatedAt.has_value());
                ASSERT_NE(m.UserConsumableItems, nullptr);
                ASSERT_EQ(m.UserConsumableItems->size(), 2u);
                EXPECT_EQ((*m.UserConsumableItems)[1], nullptr);
                ASSERT_NE((*m.UserConsumableItems)[0], nullptr);
                EXPECT_EQ((*m.UserConsumableItems)[0]->Id, 98);
                // Consumables send this time as buf_end_at, with one f.
                ExpectTime((*m.UserConsumableItems)[0]->BufEndAt, Utc(2024, 4, 18, 9, 41, 30, 1234567));
                // The list arrives under user_classmate_item_logs, which the member name does not
                // reveal.
                ASSERT_NE(m.UserClassmates, nullptr);
                ASSERT_EQ(m.UserClassmates->size(), 2u);
                EXPECT_EQ((*m.UserClassmates)[1], nullptr);
                ASSERT_NE((*m.UserClassmates)[0], nullptr);
                EXPECT_EQ((*m.UserClassmates)[0]->Id, 103);
                // Classmates send buff_end_at, with two f, yet the member is called BufEndAt as in
                // the consumable model. Copying the key from one model to the other would leave
                // the time unread.
                ExpectTime((*m.UserClassmates)[0]->BufEndAt, Utc(2024, 4, 23, 9, 46, 30, 1234567));
            }),
        Case<GetOutgameHeartResponse>(
            R"({"user_home":{"id":108,"user_id":109,"repeat_type":110,"music_id":111,"place_item_id":112,"level":113,)"
            R"("heart_count":114.5,"heart_updated_at":"2024-04-04T09:55:30.1234567Z","return_heart_count":116.5,)"
            R"("event_heart_count":117.5,"total_play_time":118}})",
            [](const GetOutgameHeartResponse& m) {
                ASSERT_NE(m.UserHome, nullptr);
                // First and last key of the nested home (108 and 118) are sampled; its fields have
                // their own full check in the UserHome case.
                EXPECT_EQ(m.UserHome->Id, 108);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 118);
            }),
        Case<LevelUpRequest>(
            R"({"target_item_id":119,"add_level":120,"add_heart_count":121.5,"total_heart_count":122.5})",
            [](const LevelUpRequest& m) {
                EXPECT_EQ(m.TargetItemId, 119);
                EXPECT_EQ(m.AddLevel, 120);
                // The amount added and the total are separate doubles with neighbouring values,
                // 121.5 and 122.5, so a swap would be caught.
                EXPECT_EQ(m.AddHeartCount, 121.5);
                EXPECT_EQ(m.TotalHeartCount, 122.5);
            }),
        Case<LevelUpResponse>(
            R"({"user_home":{"id":124,"user_id":125,"repeat_type":126,"music_id":127,"place_item_id":128,"level":129,)"
            R"("heart_count":130.5,"heart_updated_at":"2024-04-20T09:11:30.1234567Z","return_heart_count":132.5,)"
            R"("event_heart_count":133.5,"total_play_time":134},"user_item":{"id":136,"user_id":137,"item_id":138,)"
            R"("item_count":139},"user_level_item":{"id":141,"user_id":142,"category":143,"item_id":144,"level":145,)"
            R"("limit_over":146}})",
            [](const LevelUpResponse& m) {
                ASSERT_NE(m.UserHome, nullptr);
                EXPECT_EQ(m.UserHome->Id, 124);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 134);
                // This answer carries one item and one level item as plain objects under singular
                // keys, not the lists of the start answer.
                ASSERT_NE(m.UserItem, nullptr);
                EXPECT_EQ(m.UserItem->Id, 136);
                EXPECT_EQ(m.UserItem->ItemCount, 139);
                ASSERT_NE(m.UserLevelItem, nullptr);
                EXPECT_EQ(m.UserLevelItem->Id, 141);
                EXPECT_EQ(m.UserLevelItem->LimitOver, 146);
            }),
        Case<SetLayoutRequest>(
            R"({"target_item_id":147,"is_remove":148,"slot":149,"add_heart_count":150.5,"total_heart_count":151.5})",
            [](const SetLayoutRequest& m) {
                EXPECT_EQ(m.TargetItemId, 147);
                // is_remove is a number and not a boolean, as the value 148 shows.
                EXPECT_EQ(m.IsRemove, 148);
                EXPECT_EQ(m.Slot, 149);
                EXPECT_EQ(m.AddHeartCount, 150.5);
                EXPECT_EQ(m.TotalHeartCount, 151.5);
            }),
        Case<SetLayoutResponse>(
            R"({"user_home":{"id":153,"user_id":154,"repeat_type":155,"music_id":156,"place_item_id":157,"level":158,)"
            R"("heart_count":159.5,"heart_updated_at":"2024-04-21T09:40:30.1234567Z","return_heart_count":161.5,)"
            R"("event_heart_count":162.5,"total_play_time":163},"user_placements":[{"id":165,"user_id":166,)"
            R"("spot_item_id":167,"placement_type":168,"place_item_id":169,"param_1":170,"slot":171},null]})",
            [](const SetLayoutResponse& m) {
                ASSERT_NE(m.UserHome, nullptr);
                EXPECT_EQ(m.UserHome->Id, 153);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 163);
                // A layout change returns the placements as a list again, including the null
                // entry, next to the updated home.
                ASSERT_NE(m.UserPlacements, nullptr);
                ASSERT_EQ(m.UserPlacements->size(), 2u);
                EXPECT_EQ((*m.UserPlacements)[1], nullptr);
                ASSERT_NE((*m.UserPlacements)[0], nullptr);
                EXPECT_EQ((*m.UserPlacements)[0]->Id, 165);
                // In this entry param_1 holds 170, which covers the filled form of the key that is
                // null in the start answer.
                EXPECT_EQ((*m.UserPlacements)[0]->Slot, 171);
            }),
        Case<UpdateHeartCountRequest>(
            R"({"add_heart_count":172.5,"total_heart_count":173.5,"add_click_count":null,"passport_point":175})",
            [](const UpdateHeartCountRequest& m) {
                EXPECT_EQ(m.AddHeartCount, 172.5);
                EXPECT_EQ(m.TotalHeartCount, 173.5);
                // The click count is null while the passport point next to it is set, so either
                // can be sent without the other.
                EXPECT_FALSE(m.AddClickCount.has_value());
                // Comparing an optional with a number also checks that it holds a value, as an
                // empty one is not equal to 175.
                EXPECT_EQ(m.PassportPoint, 175);
            }),
        Case<UpdateHeartCountResponse>(
            R"({"user_home":{"id":177,"user_id":178,"repeat_type":179,"music_id":180,"place_item_id":181,"level":182,)"
            R"("heart_count":183.5,"heart_updated_at":"2024-04-17T09:04:30.1234567Z","return_heart_count":185.5,)"
            R"("event_heart_count":186.5,"total_play_time":187},"user_event":{"id":189,"user_id":190,"event_id":191,)"
            R"("click_count":192,"click_updated_at":"2024-04-26T09:13:30.1234567Z"},"user_passport":{"id":195,"user_id":196,)"
            R"("passport_id":197,"use_tiket":198,"tiket_expiry":"2024-04-04T09:19:30.1234567Z","point":200,)"
            R"("point_updated_at":null}})",
            [](const UpdateHeartCountResponse& m) {
                ASSERT_NE(m.UserHome, nullptr);
                EXPECT_EQ(m.UserHome->Id, 177);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 187);
                ASSERT_NE(m.UserEvent, nullptr);
                EXPECT_EQ(m.UserEvent->Id, 189);
                ExpectTime(m.UserEvent->ClickUpdatedAt, Utc(2024, 4, 26, 9, 13, 30, 1234567));
                ASSERT_NE(m.UserPassport, nullptr);
                EXPECT_EQ(m.UserPassport->Id, 195);
                // point is 200 while point_updated_at is null, so a passport may have points
                // without a time for them.
                EXPECT_FALSE(m.UserPassport->PointUpdatedAt.has_value());
            }),
        Case<UseSkillRequest>(
            R"({"skill_id":202})",
            [](const UseSkillRequest& m) {
                EXPECT_EQ(m.SkillId, 202);
            }),
        Case<UseSkillResponse>(
            R"({"user_skill":{"id":204,"user_id":205,"skill_id":206,"level":207,"buf_end_at":"2024-04-13T09:28:30.1234567Z",)"
            R"("next_usable_at":"2024-04-14T09:29:30.1234567Z"}})",
            [](const UseSkillResponse& m) {
                ASSERT_NE(m.UserSkill, nullptr);
                EXPECT_EQ(m.UserSkill->Id, 204);
                // Both times are set for this skill and lie one minute and one day apart, so
                // reading the wrong one would fail.
                ExpectTime(m.UserSkill->NextUsableAt, Utc(2024, 4, 14, 9, 29, 30, 1234567));
            }),
        Case<UseClassmateRequest>(
            R"({"classmate_item_id":210})",
            [](const UseClassmateRequest& m) {
                EXPECT_EQ(m.ClassmateItemId, 210);
            }),
        Case<UseClassmateResponse>(
            R"({"user_classmate_item_logs":{"id":212,"user_id":213,"classmate_item_id":214,)"
            R"("buff_end_at":"2024-04-20T09:35:30.1234567Z"}})",
            [](const UseClassmateResponse& m) {
                // The key is the plural user_classmate_item_logs, as in the start answer, but here
                // it holds a single object.
                ASSERT_NE(m.UserClassmate, nullptr);
                EXPECT_EQ(m.UserClassmate->Id, 212);
                ExpectTime(m.UserClassmate->BufEndAt, Utc(2024, 4, 20, 9, 35, 30, 1234567));
            }),
        Case<UseConsumableItemRequest>(
            R"({"consumable_item_id":216,"use_count":217})",
            [](const UseConsumableItemRequest& m) {
                EXPECT_EQ(m.ConsumableItemId, 216);
                // Item id and use count follow each other as 216 and 217 and must also be written
                // in that order.
                EXPECT_EQ(m.UseCount, 217);
            }),
        Case<UseConsumableItemResponse>(
            R"({"user_item":{"id":219,"user_id":220,"item_id":221,"item_count":222},"user_consumable_item":{"id":224,)"
            R"("user_id":225,"consumable_item_id":226,"buf_end_at":"2024-04-04T09:47:30.1234567Z"}})",
            [](const UseConsumableItemResponse& m) {
                ASSERT_NE(m.UserItem, nullptr);
                EXPECT_EQ(m.UserItem->Id, 219);
                EXPECT_EQ(m.UserItem->ItemCount, 222);
                // The answer pairs the remaining item stack with the running effect; both objects
                // are asserted separately because either pointer could be null.
                ASSERT_NE(m.UserConsumableItem, nullptr);
                EXPECT_EQ(m.UserConsumableItem->Id, 224);
                ExpectTime(m.UserConsumableItem->BufEndAt, Utc(2024, 4, 4, 9, 47, 30, 1234567));
            }),
    };
    // Run is called on one entry after another, so failures appear in table order.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// Fixes both the key and the shape of the classmate data: a list in the start answer, one object
// in the answer to a use.
TEST(HomeModelsTest, ClassmateUsesTravelUnderTheLogsKeyOnly) {
    // The key suggested by the member name is not known to the model. It is passed over without an
    // error and the pointer stays null.
    EXPECT_EQ(Read<GetHomeInfoResponse>(R"({"user_classmates":[{"classmate_item_id":1}]})").UserClassmates, nullptr);
    const auto list = Read<GetHomeInfoResponse>(R"({"user_classmate_item_logs":[{"classmate_item_id":80002}]})");
    ASSERT_NE(list.UserClassmates, nullptr);
    // The size is asserted first, so the access to entry 0 below cannot throw.
    ASSERT_EQ(list.UserClassmates->size(), 1u);
    EXPECT_EQ(list.UserClassmates->at(0)->ClassmateItemId, 80002);

    // The same key now holds an object, and the id 80003 differs from the 80002 above to keep the
    // two results apart.
    const auto one = Read<UseClassmateResponse>(R"({"user_classmate_item_logs":{"classmate_item_id":80003}})");
    ASSERT_NE(one.UserClassmate, nullptr);
    EXPECT_EQ(one.UserClassmate->ClassmateItemId, 80003);
    // The single-object answer refuses the list form outright.
    EXPECT_THROW(Read<UseClassmateResponse>(R"({"user_classmate_item_logs":[{"classmate_item_id":1}]})"),
                 Json::JsonParseException);
    // The reverse is refused too: an object is not wrapped into a list of one. The exception has
    // to be of this type for the check to pass.
    EXPECT_THROW(Read<GetHomeInfoResponse>(R"({"user_classmate_item_logs":{"classmate_item_id":1}})"),
                 Json::JsonParseException);
}

// The two optional counts have to tell "zero" from "not reported", and this test writes both
// forms.
TEST(HomeModelsTest, HeartReportWritesZeroCountsAsNumbers) {
    UpdateHeartCountRequest report;
    report.AddHeartCount = 12.5;
    // 1e15 is written in exponent form with a capital E and a plus sign, while 12.5 stays in plain
    // decimals.
    report.TotalHeartCount = 1e15;
    // Assigning 0 fills the optional, so the text must show 0 and not null. Code that tested the
    // value instead of its presence would get this wrong.
    report.AddClickCount = 0;
    report.PassportPoint = 0;
    EXPECT_EQ(Write(report),
              R"({"add_heart_count":12.5,"total_heart_count":1E+15,"add_click_count":0,"passport_point":0})");
    // In an untouched report the two doubles give 0 without a decimal point, and the two empty
    // optionals give null; no key is left out.
    EXPECT_EQ(Write(UpdateHeartCountRequest{}),
              R"({"add_heart_count":0,"total_heart_count":0,"add_click_count":null,"passport_point":null})");
}

// IsRemove and Slot are left unset on purpose: they are plain numbers, so their default 0 must
// appear in the text and neither null nor a gap is allowed.
TEST(HomeModelsTest, LayoutForACostumeWritesZeroRemoveAndSlot) {
    SetLayoutRequest request;
    request.TargetItemId = 30001;
    // The whole number 100 is written as 100, not 100.0, although the member is a double.
    request.AddHeartCount = 100;
    request.TotalHeartCount = 0.5;
    EXPECT_EQ(Write(request),
              R"({"target_item_id":30001,"is_remove":0,"slot":0,"add_heart_count":100,"total_heart_count":0.5})");
}

// Checks that the underscore in param_1 decides whether the value is read.
TEST(HomeModelsTest, PlacementParameterNeedsItsUnderscore) {
    EXPECT_FALSE(Read<UserPlacement>(R"({"param_1":null})").Param1.has_value());
    // The near-miss key param1 is ignored, so the result looks the same as the explicit null above
    // even though a value of 4 was sent.
    EXPECT_FALSE(Read<UserPlacement>(R"({"param1":4})").Param1.has_value());
    // With the right key the optional is filled and equals 4.
    EXPECT_EQ(Read<UserPlacement>(R"({"param_1":4})").Param1, 4);
}

// Covers doubles far from everyday size, on reading and on writing.
TEST(HomeModelsTest, HeartCountsKeepFractionsAndLargeValues) {
    const auto m = Read<UserHome>(R"({"heart_count":1.2345678901234568E+20,"return_heart_count":0.00001})");
    // The value has 17 significant digits, enough to identify a double exactly, so equality
    // without a tolerance is justified.
    EXPECT_EQ(m.HeartCount, 1.2345678901234568e20);
    // The text 0.00001 must give the same double as the C++ literal, which is the nearest one to
    // that decimal.
    EXPECT_EQ(m.ReturnHeartCount, 0.00001);
    const std::string json = Write(m);
    // The leading quote keeps the search from matching inside return_heart_count, and the closing
    // comma makes sure the number ends there. On failure the whole text is printed.
    EXPECT_NE(json.find(R"("heart_count":1.2345678901234568E+20,)"), std::string::npos) << json;
    // The small value comes back in another notation than it was sent: 0.00001 is read, 1E-5 is
    // written, with no zero padding in the exponent. The comma rules out longer numbers such as
    // 1E-50.
    EXPECT_NE(json.find(R"("return_heart_count":1E-5,)"), std::string::npos) << json;
}

}  // namespace
