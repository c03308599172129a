/*
 * Checks the passport models, from single records up to the responses that nest them, by reading
 * JSON, inspecting members and writing the same text again. In the table test the lambdas look at
 * chosen members, and the comparison of the written text with the literal covers the remaining
 * ones. The last two tests deal with an expiry that is absent or null and with a request built in
 * code. Dates come in two forms here, plain ones that hold a value and optional ones that may be
 * null, and the checks differ accordingly.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(PassportModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Each case is tied to one type by the template argument of Case, which selects the type to
    // read and the parameter of the lambda. The literal therefore has to hold every key of that
    // type, since the write puts out unset members too and would no longer match.
    const std::vector<RoundTripCase> cases{
        Case<Passport>(
            R"({"id":1,"passport_name":"s2","top_image":"s3","item_id":4,"start_at":"2024-03-06T10:05:00Z",)"
            R"("end_at":"2024-03-07T10:06:00Z"})",
            [](const Passport& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.PassportName, "s2");
                EXPECT_EQ(m.TopImage, "s3");
                EXPECT_EQ(m.ItemId, 4);
                // A time on a whole second is written back without a fraction, and the literal has
                // none either. Utc is called without extra ticks for the same reason.
                ExpectTime(m.StartAt, Utc(2024, 3, 6, 10, 5, 0));
                ExpectTime(m.EndAt, Utc(2024, 3, 7, 10, 6, 0));
            }),
        Case<PassportReward>(
            R"({"id":7,"passport_id":8,"is_premium":9,"conditional_num":10,"reward_item_id":11,"reward_item_num":12})",
            [](const PassportReward& m) {
                EXPECT_EQ(m.Id, 7);
                EXPECT_EQ(m.PassportId, 8);
                // Like the other members of this record it is compared as a number, so 9 has to
                // survive and not collapse to 1.
                EXPECT_EQ(m.IsPremium, 9);
                EXPECT_EQ(m.ConditionalNum, 10);
                EXPECT_EQ(m.RewardItemId, 11);
                EXPECT_EQ(m.RewardItemNum, 12);
            }),
        Case<UserPassport>(
            R"({"id":13,"user_id":14,"passport_id":15,"use_tiket":16,"tiket_expiry":"2024-04-18T09:17:30.1234567Z",)"
            R"("point":18,"point_updated_at":"2024-04-20T09:19:30.1234567Z"})",
            [](const UserPassport& m) {
                EXPECT_EQ(m.Id, 13);
                EXPECT_EQ(m.UserId, 14);
                EXPECT_EQ(m.PassportId, 15);
                // The JSON keys are spelled use_tiket and tiket_expiry, and they must match letter
                // for letter. A different spelling on the model's side would leave the member
                // unset and change the written text.
                EXPECT_EQ(m.UseTiket, 16);
                ExpectTime(m.TiketExpiry, Utc(2024, 4, 18, 9, 17, 30, 1234567));
                EXPECT_EQ(m.Point, 18);
                // Both optional times of this record carry a value here; the nested copies in the
                // responses below cover the null states.
                ExpectTime(m.PointUpdatedAt, Utc(2024, 4, 20, 9, 19, 30, 1234567));
            }),
        Case<UserPassportRewardLog>(
            R"({"id":20,"user_id":21,"passport_id":22,"reward_id":23})",
            [](const UserPassportRewardLog& m) {
                EXPECT_EQ(m.Id, 20);
                EXPECT_EQ(m.UserId, 21);
                EXPECT_EQ(m.PassportId, 22);
                // reward_id 23 differs from passport_id 22 and from the log's own id 20, so mixing
                // up the three ids would be caught.
                EXPECT_EQ(m.RewardId, 23);
            }),
        Case<GetPassportDataResponse>(
            R"({"passport":{"id":25,"passport_name":"s26","top_image":"s27","item_id":28,"start_at":"2024-03-02T10:29:00Z",)"
            R"("end_at":"2024-03-03T10:30:00Z"},"passport_rewards":[{"id":32,"passport_id":33,"is_premium":34,)"
            R"("conditional_num":35,"reward_item_id":36,"reward_item_num":37},null],"user_passport":{"id":39,"user_id":40,)"
            R"("passport_id":41,"use_tiket":42,"tiket_expiry":"2024-04-16T09:43:30.1234567Z","point":44,)"
            R"("point_updated_at":null},"user_passport_reward_logs":[{"id":47,"user_id":48,"passport_id":49,"reward_id":50},)"
            R"(null]})",
            [](const GetPassportDataResponse& m) {
                // Single objects and lists are both held by pointer. Each one is asserted before
                // use, because a key that is null or absent would leave nothing to dereference.
                ASSERT_NE(m.Passport, nullptr);
                EXPECT_EQ(m.Passport->Id, 25);
                ExpectTime(m.Passport->EndAt, Utc(2024, 3, 3, 10, 30, 0));
                ASSERT_NE(m.PassportRewards, nullptr);
                ASSERT_EQ(m.PassportRewards->size(), 2u);
                // The trailing null must remain an entry of its own, otherwise the written list
                // would be shorter than the literal.
                EXPECT_EQ((*m.PassportRewards)[1], nullptr);
                ASSERT_NE((*m.PassportRewards)[0], nullptr);
                EXPECT_EQ((*m.PassportRewards)[0]->Id, 32);
                EXPECT_EQ((*m.PassportRewards)[0]->RewardItemNum, 37);
                ASSERT_NE(m.UserPassport, nullptr);
                EXPECT_EQ(m.UserPassport->Id, 39);
                // Here tiket_expiry is set and point_updated_at is null, which shows that the two
                // optionals are filled independently of each other.
                EXPECT_FALSE(m.UserPassport->PointUpdatedAt.has_value());
                ASSERT_NE(m.UserPassportRewardLogs, nullptr);
                ASSERT_EQ(m.UserPassportRewardLogs->size(), 2u);
                EXPECT_EQ((*m.UserPassportRewardLogs)[1], nullptr);
                ASSERT_NE((*m.UserPassportRewardLogs)[0], nullptr);
                EXPECT_EQ((*m.UserPassportRewardLogs)[0]->Id, 47);
                // The first and last members of the entry are checked; a slip in between, such as
                // user_id 48 swapped with passport_id 49, is left to the text comparison.
                EXPECT_EQ((*m.UserPassportRewardLogs)[0]->RewardId, 50);
            }),
        Case<ReceivePassportRewardRequest>(
            R"({"passport_reward_id":51})",
            [](const ReceivePassportRewardRequest& m) {
                EXPECT_EQ(m.PassportRewardId, 51);
            }),
        Case<ReceivePassportRewardResponse>(
            R"({"user_delivery_item":{"id":53,"user_id":54,"reason_id":55,"reason_value":56,"expire":57,"item_id":58,)"
            R"("item_count":59,"state":60,"state_changed_at":"2024-04-06T09:01:30.1234567Z",)"
            R"("created_date":"2024-03-07T10:02:00Z"},"user_passport_reward_log":{"id":64,"user_id":65,"passport_id":66,)"
            R"("reward_id":67}})",
            [](const ReceivePassportRewardResponse& m) {
                // The delivery item mixes both time forms: state_changed_at has a fraction and
                // created_date ends on a whole second, and each must be written back in the form
                // it was read.
                ASSERT_NE(m.UserDeliveryItem, nullptr);
                EXPECT_EQ(m.UserDeliveryItem->Id, 53);
                ExpectTime(m.UserDeliveryItem->CreatedDate, Utc(2024, 3, 7, 10, 2, 0));
                ASSERT_NE(m.UserPassportRewardLog, nullptr);
                EXPECT_EQ(m.UserPassportRewardLog->Id, 64);
                EXPECT_EQ(m.UserPassportRewardLog->RewardId, 67);
            }),
        Case<ChargePassportPointResponse>(
            R"({"user":{"user_id":69,"nickname":"s70","platform_id":71,"free_crystal":72,)"
            R"("login_at":"2024-04-18T09:13:30.1234567Z","login_days":74,"continuous_login_days":75,"tutorial_state":76,)"
            R"("tutorial_sequence":4294967373,"achievement_updated_at":null,"state":79,)"
            R"("state_changed_at":"2024-04-25T09:20:30.1234567Z","crystal":81},"user_passport":{"id":83,"user_id":84,)"
            R"("passport_id":85,"use_tiket":86,"tiket_expiry":null,"point":88,)"
            R"("point_updated_at":"2024-04-06T09:29:30.1234567Z"}})",
            [](const ChargePassportPointResponse& m) {
                // The user's tutorial_sequence, 4294967373, is 2^32 + 77 and has no check of its
                // own in this lambda. Losing the upper bits would still surface as 77 in the
                // written text.
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 69);
                EXPECT_EQ(m.User->Crystal, 81);
                ASSERT_NE(m.UserPassport, nullptr);
                EXPECT_EQ(m.UserPassport->Id, 83);
                // The reverse of the earlier response: the update time is set while tiket_expiry
                // is null.
                ExpectTime(m.UserPassport->PointUpdatedAt, Utc(2024, 4, 6, 9, 29, 30, 1234567));
            }),
        Case<UsePassportTiketResponse>(
            R"({"user_passport":{"id":91,"user_id":92,"passport_id":93,"use_tiket":94,)"
            R"("tiket_expiry":"2024-04-12T09:35:30.1234567Z","point":96,"point_updated_at":"2024-04-14T09:37:30.1234567Z"}})",
            [](const UsePassportTiketResponse& m) {
                ASSERT_NE(m.UserPassport, nullptr);
                EXPECT_EQ(m.UserPassport->Id, 91);
                // The expected value repeats the literal's time field by field, with .1234567
                // passed as 1234567 ticks of 100 ns.
                ExpectTime(m.UserPassport->PointUpdatedAt, Utc(2024, 4, 14, 9, 37, 30, 1234567));
            }),
    };
    // The cases run in table order, and each reads into a fresh model, so no value carries over
    // from one case to the next.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// After reading, an absent key and a null one look the same, as both give an empty optional. A
// model read without tiket_expiry therefore gains the key with null when written, and the original
// difference is lost.
TEST(PassportModelsTest, TicketExpiryAbsentOrNullWritesNull) {
    const auto absent = Read<UserPassport>(R"({"use_tiket":1,"point":250})");
    EXPECT_FALSE(absent.TiketExpiry.has_value());
    EXPECT_FALSE(Read<UserPassport>(R"({"tiket_expiry":null})").TiketExpiry.has_value());
    // Ids that were not in the input are written as 0, so a reader of this text can't tell a
    // missing id from a real 0.
    EXPECT_EQ(Write(absent), R"({"id":0,"user_id":0,"passport_id":0,"use_tiket":1,"tiket_expiry":null,"point":250,)"
                             R"("point_updated_at":null})");
}

// The key is passport_reward_id, unlike the shorter reward_id in the log record, and the id is
// written as a bare number without quotes.
TEST(PassportModelsTest, ReceiveRequestWritesOneKey) {
    ReceivePassportRewardRequest request;
    request.PassportRewardId = 42;
    EXPECT_EQ(Write(request), R"({"passport_reward_id":42})");
}

}  // namespace
