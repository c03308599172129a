/*
 * Checks how the ad-reward claim, view-start and view-log models map to and from JSON. The first
 * test runs a table of literals, each read into a model, checked by a lambda and compared with the
 * text written back; the later tests call Read and Write directly for key order, optional times
 * and integer width. The claim answer nests the user, home, item, skill and passport models, so a
 * change to their keys also shows up here.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(AdRewardModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Numbers are handed out in sequence and nested objects take one as well: user is 4, so its
    // user_id is 5. The distinct values show which key filled which member.
    const std::vector<RoundTripCase> cases{
        Case<ReceiveAdRewardRequest>(
            R"({"advertisement_id":1,"state":2,"choose_index":3})",
            [](const ReceiveAdRewardRequest& m) {
                EXPECT_EQ(m.AdvertisementId, 1);
                EXPECT_EQ(m.State, 2);
                EXPECT_EQ(m.ChooseIndex, 3);
            }),
        Case<ReceiveAdRewardResponse>(
            R"({"user":{"user_id":5,"nickname":"s6","platform_id":7,"free_crystal":8,"login_at":null,"login_days":10,)"
            R"("continuous_login_days":11,"tutorial_state":12,"tutorial_sequence":4294967309,)"
            R"("achievement_updated_at":"2024-04-15T09:14:30.1234567Z","state":null,)"
            R"("state_changed_at":"2024-04-17T09:16:30.1234567Z","crystal":17},"user_home":{"id":19,"user_id":20,)"
            R"("repeat_type":21,"music_id":22,"place_item_id":23,"level":24,"heart_count":25.5,)"
            R"("heart_updated_at":"2024-04-27T09:26:30.1234567Z","return_heart_count":27.5,"event_heart_count":28.5,)"
            R"("total_play_time":29},"user_items":[{"id":31,"user_id":32,"item_id":33,"item_count":34},null],)"
            R"("user_skills":[{"id":36,"user_id":37,"skill_id":38,"level":39,"buf_end_at":"2024-04-13T09:40:30.1234567Z",)"
            R"("next_usable_at":"2024-04-14T09:41:30.1234567Z"},null],"user_advertisements":[{"id":43,"user_id":44,)"
            R"("advertisement_id":45,"view_count":46,"next_viewable_at":"2024-04-20T09:47:30.1234567Z"},null],)"
            R"("user_passport":{"id":49,"user_id":50,"passport_id":51,"use_tiket":52,)"
            R"("tiket_expiry":"2024-04-26T09:53:30.1234567Z","point":54,"point_updated_at":"2024-04-28T09:55:30.1234567Z"}})",
            [](const ReceiveAdRewardResponse& m) {
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 5);
                EXPECT_EQ(m.User->Crystal, 17);
                // The heart counts in the literal are 25.5, 27.5 and 28.5. Halves are exact in
                // binary floating point, so the text comparison does not hinge on rounding.
                ASSERT_NE(m.UserHome, nullptr);
                EXPECT_EQ(m.UserHome->Id, 19);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 29);
                ASSERT_NE(m.UserItems, nullptr);
                // Each list in the literal ends with a null, which must stay as a null pointer at
                // index 1. Code that walks these lists has to test the entries as well as the
                // list.
                ASSERT_EQ(m.UserItems->size(), 2u);
                EXPECT_EQ((*m.UserItems)[1], nullptr);
                ASSERT_NE((*m.UserItems)[0], nullptr);
                EXPECT_EQ((*m.UserItems)[0]->Id, 31);
                EXPECT_EQ((*m.UserItems)[0]->ItemCount, 34);
                ASSERT_NE(m.UserSkills, nullptr);
                ASSERT_EQ(m.UserSkills->size(), 2u);
                EXPECT_EQ((*m.UserSkills)[1], nullptr);
                ASSERT_NE((*m.UserSkills)[0], nullptr);
                EXPECT_EQ((*m.UserSkills)[0]->Id, 36);
                // The last argument is the fraction of a second in units of 100 ns: .1234567 in
                // the text is 1234567 here, so reading may not round to milliseconds or
                // microseconds.
                ExpectTime((*m.UserSkills)[0]->NextUsableAt, Utc(2024, 4, 14, 9, 41, 30, 1234567));
                ASSERT_NE(m.UserAdvertisements, nullptr);
                ASSERT_EQ(m.UserAdvertisements->size(), 2u);
                EXPECT_EQ((*m.UserAdvertisements)[1], nullptr);
                ASSERT_NE((*m.UserAdvertisements)[0], nullptr);
                EXPECT_EQ((*m.UserAdvertisements)[0]->Id, 43);
                ExpectTime((*m.UserAdvertisements)[0]->NextViewableAt, Utc(2024, 4, 20, 9, 47, 30, 1234567));
                ASSERT_NE(m.UserPassport, nullptr);
                EXPECT_EQ(m.UserPassport->Id, 49);
                ExpectTime(m.UserPassport->PointUpdatedAt, Utc(2024, 4, 28, 9, 55, 30, 1234567));
            }),
        Case<UserAdvertisement>(
            R"({"id":56,"user_id":57,"advertisement_id":58,"view_count":59,"next_viewable_at":null})",
            [](const UserAdvertisement& m) {
                EXPECT_EQ(m.Id, 56);
                EXPECT_EQ(m.UserId, 57);
                EXPECT_EQ(m.AdvertisementId, 58);
                EXPECT_EQ(m.ViewCount, 59);
                // A null time reads as an empty optional and is written back as null; the key is
                // not left out.
                EXPECT_FALSE(m.NextViewableAt.has_value());
            }),
        Case<AdViewStartRequest>(
            R"({"advertisement_id":61})",
            [](const AdViewStartRequest& m) {
                EXPECT_EQ(m.AdvertisementId, 61);
            }),
        Case<AdViewStartResponse>(
            R"({"user_advertisement_log":{"id":63,"user_id":64,"advertisement_id":65,"state":4294967362,)"
            R"("view_start_at":"2024-04-12T09:07:30.1234567Z","receive_at":"2024-04-13T09:08:30.1234567Z"}})",
            [](const AdViewStartResponse& m) {
                ASSERT_NE(m.UserAdvertisementLog, nullptr);
                EXPECT_EQ(m.UserAdvertisementLog->Id, 63);
                ExpectTime(m.UserAdvertisementLog->ReceiveAt, Utc(2024, 4, 13, 9, 8, 30, 1234567));
            }),
        Case<UserAdvertisementLog>(
            R"({"id":69,"user_id":70,"advertisement_id":71,"state":4294967368,"view_start_at":"2024-04-18T09:13:30.1234567Z",)"
            R"("receive_at":"2024-04-19T09:14:30.1234567Z"})",
            [](const UserAdvertisementLog& m) {
                EXPECT_EQ(m.Id, 69);
                EXPECT_EQ(m.UserId, 70);
                EXPECT_EQ(m.AdvertisementId, 71);
                // The value is 2^32 + 72, so a State cut to 32 bits would read as 72 and fail
                // here.
                EXPECT_EQ(m.State, 4294967368ll);
                ExpectTime(m.ViewStartAt, Utc(2024, 4, 18, 9, 13, 30, 1234567));
                ExpectTime(m.ReceiveAt, Utc(2024, 4, 19, 9, 14, 30, 1234567));
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

TEST(AdRewardModelsTest, ClaimWritesItsThreeNumbersInOrder) {
    ReceiveAdRewardRequest claim;
    claim.AdvertisementId = 7;
    claim.State = 4;
    claim.ChooseIndex = 2;
    // Comparing the whole text pins the key order and the lack of spaces along with the values.
    EXPECT_EQ(Write(claim), R"({"advertisement_id":7,"state":4,"choose_index":2})");
}

TEST(AdRewardModelsTest, MissingAndNullNextViewAreTheSame) {
    EXPECT_FALSE(Read<UserAdvertisement>(R"({"advertisement_id":1})").NextViewableAt.has_value());
    EXPECT_FALSE(Read<UserAdvertisement>(R"({"advertisement_id":1,"next_viewable_at":null})").NextViewableAt.has_value());
    // A nested object that the answer does not mention stays null even when other keys are
    // present.
    EXPECT_EQ(Read<ReceiveAdRewardResponse>(R"({"user_items":[]})").UserPassport, nullptr);
}

// 8589934592 is 2^33, whose low 32 bits are all zero: a claim that merely cut the number down
// would end up with state 0 and no error. Its reader has to throw instead, so giving the two State
// members one common type breaks one half of this test.
TEST(AdRewardModelsTest, LogStateIsSixtyFourBitWhileClaimStateIsNot) {
    EXPECT_EQ(Read<UserAdvertisementLog>(R"({"state":8589934592})").State, 8589934592ll);
    EXPECT_THROW(Read<ReceiveAdRewardRequest>(R"({"state":8589934592})"), Json::JsonParseException);
}

}  // namespace
