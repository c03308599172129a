/*
 * Checks the JSON mapping of the sign-up, login, take-over, account-linking and profile models in
 * both directions. A table-driven test takes the models through literal answers, with a lambda
 * checking the members that were read; the smaller tests call Read and Write directly for
 * defaults, null against empty lists, key order and key case. Written text is compared exactly, so
 * renaming, moving or adding a key means editing the literals here, including those of models that
 * nest the changed one.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(AccountModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Numbers and strings in the literals follow one running count, and a nested object or list
    // uses up a number too: user_identity is 3, so its user_id is 4. The distinct values catch two
    // keys bound to each other's members: such a swap would still write back the same text, and
    // only the lambdas can see it. The braced list copies its cases into the vector, so
    // RoundTripCase has to stay copyable.
    const std::vector<RoundTripCase> cases{
        Case<SignUpRequest>(
            R"({"nickname":"s1","platform_id":2})",
            [](const SignUpRequest& m) {
                EXPECT_EQ(m.Nickname, "s1");
                EXPECT_EQ(m.PlatformId, 2);
            }),
        Case<SignUpResponse>(
            R"({"user_identity":{"user_id":4,"nickname":"s5","platform_id":6,"identification_key":"s7"},"user":{"user_id":9,)"
            R"("nickname":"s10","platform_id":11,"free_crystal":12,"login_at":"2024-04-14T09:13:30.1234567Z","login_days":14,)"
            R"("continuous_login_days":15,"tutorial_state":16,"tutorial_sequence":4294967313,"achievement_updated_at":null,)"
            R"("state":19,"state_changed_at":"2024-04-21T09:20:30.1234567Z","crystal":21},"uuid":"s22","news_list":[{"id":24,)"
            R"("target":25,"priority":26,"category":27,"title":"s28","start_at":"2024-04-02T09:29:30.1234567Z","end_at":null,)"
            R"("read_status":31,"is_force_display":32},null]})",
            [](const SignUpResponse& m) {
                // Fatal because the next lines dereference the pointer. ASSERT_NE returns only
                // from this lambda, so the loop below still goes on to the later cases.
                ASSERT_NE(m.UserIdentity, nullptr);
                EXPECT_EQ(m.UserIdentity->UserId, 4);
                EXPECT_EQ(m.UserIdentity->IdentificationKey, "s7");
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 9);
                // The literal's tutorial_sequence is 4294967313, which is 2^32 + 17, so a 32-bit
                // member could not carry it through to the written text. The lambda samples only
                // some members of the nested user; the others rest on the write-back comparison.
                EXPECT_EQ(m.User->Crystal, 21);
                EXPECT_EQ(m.Uuid, "s22");
                ASSERT_NE(m.NewsList, nullptr);
                // A null entry keeps its place as a null pointer instead of being dropped, so it
                // counts towards the size of 2.
                ASSERT_EQ(m.NewsList->size(), 2u);
                EXPECT_EQ((*m.NewsList)[1], nullptr);
                ASSERT_NE((*m.NewsList)[0], nullptr);
                EXPECT_EQ((*m.NewsList)[0]->Id, 24);
                EXPECT_EQ((*m.NewsList)[0]->IsForceDisplay, 32);
            }),
        Case<LoginRequest>(
            R"({"uuid":"s33","user_id":34,"language":"s35"})",
            [](const LoginRequest& m) {
                EXPECT_EQ(m.Uuid, "s33");
                EXPECT_EQ(m.UserId, 34);
                EXPECT_EQ(m.Language, "s35");
            }),
        Case<LoginResponse>(
            R"({"identification_key":"s36","user":{"user_id":38,"nickname":"s39","platform_id":40,"free_crystal":41,)"
            R"("login_at":null,"login_days":43,"continuous_login_days":44,"tutorial_state":45,"tutorial_sequence":4294967342,)"
            R"("achievement_updated_at":"2024-04-20T09:47:30.1234567Z","state":null,)"
            R"("state_changed_at":"2024-04-22T09:49:30.1234567Z","crystal":50},"loginbonus":{"loginBonus":null,)"
            R"("isAddPassportBonus":true},"news_list":[{"id":55,"target":56,"priority":57,"category":58,"title":"s59",)"
            R"("start_at":null,"end_at":"2024-04-06T09:01:30.1234567Z","read_status":62,"is_force_display":63},null]})",
            [](const LoginResponse& m) {
                EXPECT_EQ(m.IdentificationKey, "s36");
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 38);
                EXPECT_EQ(m.User->Crystal, 50);
                // The block exists although its inner loginBonus list is null in the literal; the
                // two states are separate and both have to survive the way back.
                ASSERT_NE(m.Loginbonus, nullptr);
                EXPECT_TRUE(m.Loginbonus->IsAddPassportBonus);
                ASSERT_NE(m.NewsList, nullptr);
                ASSERT_EQ(m.NewsList->size(), 2u);
                EXPECT_EQ((*m.NewsList)[1], nullptr);
                ASSERT_NE((*m.NewsList)[0], nullptr);
                EXPECT_EQ((*m.NewsList)[0]->Id, 55);
                EXPECT_EQ((*m.NewsList)[0]->IsForceDisplay, 63);
            }),
        Case<UserIdentity>(
            R"({"user_id":64,"nickname":"s65","platform_id":66,"identification_key":"s67"})",
            [](const UserIdentity& m) {
                EXPECT_EQ(m.UserId, 64);
                EXPECT_EQ(m.Nickname, "s65");
                EXPECT_EQ(m.PlatformId, 66);
                EXPECT_EQ(m.IdentificationKey, "s67");
            }),
        Case<TakeOverDataRequest>(
            R"({"platform_id":68,"auth_type":69,"take_over_id":"s70","take_over_pass":"s71","id_token":"s72"})",
            [](const TakeOverDataRequest& m) {
                EXPECT_EQ(m.PlatformId, 68);
                EXPECT_EQ(m.AuthType, 69);
                EXPECT_EQ(m.TakeOverId, "s70");
                EXPECT_EQ(m.TakeOverPass, "s71");
                EXPECT_EQ(m.IdToken, "s72");
            }),
        Case<TakeOverDataResponse>(
            R"({"uuid":"s73","user":{"user_id":75,"nickname":"s76","platform_id":77,"free_crystal":78,)"
            R"("login_at":"2024-04-24T09:19:30.1234567Z","login_days":80,"continuous_login_days":81,"tutorial_state":82,)"
            R"("tutorial_sequence":4294967379,"achievement_updated_at":null,"state":85,)"
            R"("state_changed_at":"2024-04-03T09:26:30.1234567Z","crystal":87},"user_identity":{"user_id":89,)"
            R"("nickname":"s90","platform_id":91,"identification_key":"s92"}})",
            [](const TakeOverDataResponse& m) {
                EXPECT_EQ(m.Uuid, "s73");
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 75);
                EXPECT_EQ(m.User->Crystal, 87);
                ASSERT_NE(m.UserIdentity, nullptr);
                EXPECT_EQ(m.UserIdentity->UserId, 89);
                EXPECT_EQ(m.UserIdentity->IdentificationKey, "s92");
            }),
        Case<GetTakeOverCodeResponse>(
            R"({"take_over_id":"s93"})",
            [](const GetTakeOverCodeResponse& m) {
                EXPECT_EQ(m.TakeOverId, "s93");
            }),
        Case<SetTakeOverPasswordRequest>(
            R"({"take_over_pass":"s94"})",
            [](const SetTakeOverPasswordRequest& m) {
                EXPECT_EQ(m.TakeOverPass, "s94");
            }),
        Case<SetTakeOverPasswordResponse>(
            R"({"user_id":95})",
            [](const SetTakeOverPasswordResponse& m) {
                EXPECT_EQ(m.UserId, 95);
            }),
        Case<ConnectExtAccountRequest>(
            R"({"auth_type":96,"id_token":"s97"})",
            [](const ConnectExtAccountRequest& m) {
                EXPECT_EQ(m.AuthType, 96);
                EXPECT_EQ(m.IdToken, "s97");
            }),
        Case<DisconnectExtAccountRequest>(
            R"({"auth_type":98})",
            [](const DisconnectExtAccountRequest& m) {
                EXPECT_EQ(m.AuthType, 98);
            }),
        Case<ConnectExtAccountResponse>(
            R"({"connect_auth_type_list":[99,-99]})",
            [](const ConnectExtAccountResponse& m) {
                ASSERT_NE(m.ConnectAuthTypeList, nullptr);
                // The extra parentheses are needed: the preprocessor does not treat braces as
                // grouping, so the comma in {99, -99} would split the macro argument. The negative
                // entry shows that the elements are signed.
                EXPECT_EQ(*m.ConnectAuthTypeList, (std::vector<std::int32_t>{99, -99}));
            }),
        Case<UserProfile>(
            R"({"userId":100,"identificationKey":"s101","nickname":"s102","lastPlayedAt":"2024-03-20T10:43:00Z"})",
            [](const UserProfile& m) {
                EXPECT_EQ(m.UserId, 100);
                EXPECT_EQ(m.IdentificationKey, "s101");
                EXPECT_EQ(m.Nickname, "s102");
                // This literal has no fraction of a second and must come back without one, while
                // the other dates in the table carry seven digits.
                ExpectTime(m.LastPlayedAt, Utc(2024, 3, 20, 10, 43, 0));
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// A default-constructed model leaves no key out: an unset string or nested object becomes null,
// not empty text, and a plain number becomes 0.
TEST(AccountModelsTest, DefaultsWriteEveryKey) {
    EXPECT_EQ(Write(SignUpRequest{}), R"({"nickname":null,"platform_id":0})");
    EXPECT_EQ(Write(TakeOverDataResponse{}), R"({"uuid":null,"user":null,"user_identity":null})");
    // An unset lastPlayedAt has no null form; it is written as the first instant of year 1,
    // without the Z that the times in the literals carry.
    EXPECT_EQ(Write(UserProfile{}),
              R"({"userId":0,"identificationKey":null,"nickname":null,"lastPlayedAt":"0001-01-01T00:00:00"})");
}

// Null and a missing key both leave the list pointer null, while [] gives a list that exists and
// holds nothing. Code that walks the list has to check the pointer first.
TEST(AccountModelsTest, LinkedKindsNullAndEmptyStayApart) {
    EXPECT_EQ(Read<ConnectExtAccountResponse>(R"({"connect_auth_type_list":null})").ConnectAuthTypeList, nullptr);
    EXPECT_EQ(Read<ConnectExtAccountResponse>("{}").ConnectAuthTypeList, nullptr);
    const auto empty = Read<ConnectExtAccountResponse>(R"({"connect_auth_type_list":[]})");
    ASSERT_NE(empty.ConnectAuthTypeList, nullptr);
    EXPECT_TRUE(empty.ConnectAuthTypeList->empty());
}

// Keys are matched by name, so uuid may arrive last; writing then uses the model's own order of
// uuid, user, user_identity.
TEST(AccountModelsTest, TakeOverAnswerReadsInAnyKeyOrder) {
    const auto m = Read<TakeOverDataResponse>(
        R"({"user_identity":{"identification_key":"ABC123"},"user":{"user_id":77},"uuid":"device-1"})");
    ASSERT_NE(m.UserIdentity, nullptr);
    EXPECT_EQ(m.UserIdentity->IdentificationKey, "ABC123");
    ASSERT_NE(m.User, nullptr);
    EXPECT_EQ(m.User->UserId, 77);
    EXPECT_EQ(m.Uuid, "device-1");
    // Members the answer lacked come out at their defaults, so the written text is longer than the
    // text read. An unset state is null whereas an unset tutorial_state is 0, so only the first
    // can tell "not sent" from zero.
    EXPECT_EQ(Write(m), R"({"uuid":"device-1","user":{"user_id":77,"nickname":null,"platform_id":0,"free_crystal":0,)"
                        R"("login_at":null,"login_days":0,"continuous_login_days":0,"tutorial_state":0,)"
                        R"("tutorial_sequence":0,"achievement_updated_at":null,"state":null,"state_changed_at":null,)"
                        R"("crystal":0},"user_identity":{"user_id":0,"nickname":null,"platform_id":0,)"
                        R"("identification_key":"ABC123"}})");
}

// Key matching is case-sensitive, and an unknown key is skipped without an error: the second read
// meets only loginBonus, and the pointer stays null.
TEST(AccountModelsTest, LoginBonusBlockTravelsUnderItsLowerCaseKeyOnly) {
    EXPECT_EQ(Read<LoginResponse>(R"({"loginbonus":null})").Loginbonus, nullptr);
    // The camelCase spelling belongs to the block's own list, not to the login answer.
    EXPECT_EQ(Read<LoginResponse>(R"({"loginBonus":{"isAddPassportBonus":true}})").Loginbonus, nullptr);
    // Here the two spellings nest: the outer loginbonus is the block and the inner loginBonus is
    // its list, which is empty but present.
    const auto m = Read<LoginResponse>(R"({"loginbonus":{"loginBonus":[],"isAddPassportBonus":true}})");
    ASSERT_NE(m.Loginbonus, nullptr);
    ASSERT_NE(m.Loginbonus->LoginBonus, nullptr);
    EXPECT_TRUE(m.Loginbonus->LoginBonus->empty());
    EXPECT_TRUE(m.Loginbonus->IsAddPassportBonus);
}

}  // namespace
