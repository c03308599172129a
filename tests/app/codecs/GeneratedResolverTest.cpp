/*
 * Checks the lookup from a C++ type to its generated JSON formatter at three levels: the helper's
 * index table, the helper's creation of formatters, and the shared resolver that caches them. The
 * helper hands out a new object on each call, while the resolver returns the same pointer for the
 * same type. Types outside the table give no formatter, so nested models need the built-in
 * resolver chained behind this one. The last tests cover registration by name and the JSON form of
 * the server profile.
 */
#include "app/codecs/GeneratedResolver.h"

#include "framework/ServerProfile.h"
#include "framework/network/ApiResponse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Server/Models/Models.h"
#include "platform/json/Json.h"

namespace {

using namespace Server::Models;

template <class T>
std::type_index Type() {
    return std::type_index(typeid(T));
}

// The lists in the table hold shared pointers. A vector of plain models is another type and has no
// entry.
template <class M>
std::type_index ListOf() {
    return Type<std::vector<std::shared_ptr<M>>>();
}

TEST(GeneratedResolverTest, TableHoldsTheListTypesThenTheFrameworkRecordsThenTheModelsInOrder) {
    using Helper = GeneratedResolverGetFormatterHelper;
    // The three groups lie end to end: lists at 0 to 27, framework records at 28 to 33, models
    // from 34 on. With 155 entries the last index is 154, which is the 34 + 120 expected below.
    EXPECT_EQ(Helper::Count(), 28u + 6u + 121u);
    struct Expected {
        std::type_index Type;
        int Index;
    };
    // The samples include the first and last entry of each group, so an entry added or removed in
    // the middle shifts the later indices and shows up here.
    const std::vector<Expected> cases{
        {Type<std::vector<std::int32_t>>(), 0},
        {ListOf<NewsObject>(), 1},
        {ListOf<UserItem>(), 2},
        {ListOf<LoginBonusObjectBase>(), 10},
        {ListOf<UserPlacement>(), 19},
        {ListOf<GachaItemObject>(), 22},
        {ListOf<EventBuff>(), 26},
        {ListOf<UserEventRewardLog>(), 27},
        {Type<Orvane::Network::CryptRequest>(), 28},
        {Type<Orvane::Network::ErrorObject>(), 29},
        {Type<Orvane::Network::ApiResponseBase>(), 30},
        {Type<Orvane::Network::ResponseFormat>(), 31},
        {Type<Orvane::Network::ErrorResponseFormat>(), 32},
        {Type<Orvane::ServerProfile>(), 33},
        {Type<AchieveMissionRequest>(), 34},
        {Type<ConnectExtAccountResponse>(), 35},
        {Type<User>(), 36},
        {Type<LoginResponse>(), 34 + 35},
        {Type<UpdateItems>(), 34 + 70},
        {Type<GachaCampaign>(), 34 + 106},
        {Type<ReadStoryApprovalRequest>(), 34 + 119},
        {Type<UseConsumableItemRequest>(), 34 + 120},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.Type.name());
        EXPECT_EQ(Helper::IndexOf(c.Type), c.Index);
    }
}

TEST(GeneratedResolverTest, HelperMakesANewFormatterOfTheRightTypeOrNone) {
    using Helper = GeneratedResolverGetFormatterHelper;
    const auto a = Helper::GetFormatter(Type<User>());
    const auto b = Helper::GetFormatter(Type<User>());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two calls for one type must give two separate objects; sharing is the resolver's task, not
    // the helper's.
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(dynamic_cast<const UserFormatter*>(a.get()), nullptr);
    // The formatter is a temporary that lives to the end of this statement, long enough for the
    // null check on the cast pointer.
    EXPECT_NE(dynamic_cast<const Json::IJsonFormatter<std::vector<std::shared_ptr<UserItem>>>*>(
                  Helper::GetFormatter(ListOf<UserItem>()).get()),
              nullptr);
    // Standard shapes and unrelated types belong to the built-in resolver.
    EXPECT_EQ(Helper::GetFormatter(Type<int>()), nullptr);
    EXPECT_EQ(Helper::GetFormatter(Type<std::shared_ptr<User>>()), nullptr);
    EXPECT_EQ(Helper::GetFormatter(Type<std::vector<User>>()), nullptr);
    // A type without an entry has the index -1, and GetFormatter answers such types with null.
    EXPECT_EQ(Helper::IndexOf(Type<std::string>()), -1);
}

TEST(GeneratedResolverTest, ResolverCachesOneFormatterPerType) {
    const GeneratedResolver& resolver = GeneratedResolver::Instance();
    EXPECT_EQ(&resolver, &GeneratedResolver::Instance());
    const Json::IJsonFormatter<User>* first = resolver.GetFormatter<User>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(resolver.GetFormatter<User>(), first);
    // Formatters of different models have unrelated pointer types, so both are cast to void
    // pointers to compare the addresses.
    EXPECT_NE(static_cast<const void*>(resolver.GetFormatter<UserItem>()), static_cast<const void*>(first));
    const auto* list = resolver.GetFormatter<std::vector<std::shared_ptr<UserItem>>>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(resolver.GetFormatter<std::vector<std::shared_ptr<UserItem>>>(), list);
    EXPECT_EQ(resolver.GetFormatter<std::int32_t>(), nullptr);
    EXPECT_EQ(resolver.GetFormatter<std::int32_t>(), nullptr);  // a miss is cached as a miss
    EXPECT_EQ(resolver.GetFormatter<std::shared_ptr<User>>(), nullptr);
    // The plain lookup reports a missing formatter with null; the verifying one throws instead.
    EXPECT_THROW(resolver.GetFormatterWithVerify<Sys::NullableString>(), Json::FormatterNotRegisteredException);
}

TEST(GeneratedResolverTest, ChainedAheadOfTheBuiltInResolverItWritesNestedModels) {
    // The generated resolver supplies the models and their lists, the built-in one the shapes it
    // lacks, such as the shared pointers around nested models.
    const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    LoginResponse answer;
    answer.User = std::make_shared<User>();
    answer.User->UserId = 5;
    answer.Loginbonus = std::make_shared<LoginBonusObject>();
    answer.NewsList = std::make_shared<std::vector<std::shared_ptr<NewsObject>>>();
    const std::string json = Json::Serialize(answer, chain);
    // The 44 characters reach just past the "user_id" key. They show that an unset string is
    // written as null, not left out, and that the user is nested in place.
    EXPECT_EQ(json.substr(0, 44), R"({"identification_key":null,"user":{"user_id")");
    EXPECT_NE(json.find(R"("loginbonus":{"loginBonus":null,"isAddPassportBonus":false},"news_list":[]})"),
              std::string::npos)
        << json;
    // The models are compared through their text: writing the parsed answer again must give the
    // same JSON.
    const auto back = Json::Deserialize<LoginResponse>(json, chain);
    EXPECT_EQ(Json::Serialize(back, chain), json);
    // Alone, the generated resolver has no formatter for the pointer shapes around nested models.
    EXPECT_THROW(Json::Serialize(answer, GeneratedResolver::Instance()), Json::FormatterNotRegisteredException);
}

// Registering twice must do no harm, and the literal name and the TypeName constant must lead to
// the same shared instance.
TEST(GeneratedResolverTest, RegistersUnderItsTypeName) {
    GeneratedResolver::Register();
    GeneratedResolver::Register();
    EXPECT_EQ(Json::ResolverRegistry::Find("GeneratedResolver"), &GeneratedResolver::Instance());
    EXPECT_EQ(Json::ResolverRegistry::Find(GeneratedResolver::TypeName), &GeneratedResolver::Instance());
}

}  // namespace

TEST(GeneratedResolverTest, ServerProfilesRoundTripWithTheirKeysAndDefaults) {
    const auto& resolver = GeneratedResolver::Instance();
    // False and 25 differ from the defaults, true and 10, so the text proves that the set values
    // are written. The generated resolver manages this record without the built-in one.
    Orvane::ServerProfile profile{"http://127.0.0.1:8080", "s", "k", false, 25};
    const std::string json = Json::Serialize(profile, resolver);
    EXPECT_EQ(json,
              R"({"BaseUri":"http://127.0.0.1:8080","HashSecret":"s","CryptoCommonKey":"k","RequestEncryption":false,"TimeoutSeconds":25})");
    const auto partial = Json::Deserialize<Orvane::ServerProfile>(R"({"BaseUri":"x"})", resolver);
    EXPECT_EQ(partial.BaseUri, "x");
    EXPECT_TRUE(partial.RequestEncryption);  // missing keys keep the defaults
    EXPECT_EQ(partial.TimeoutSeconds, 10);
}
