/*
 * Finds the JSON formatter for a C++ type. A request enters at Resolve, which asks the helper for
 * a formatter; the helper turns the type into an index through Lookup, and that index picks the
 * row of Table whose factory builds the object. Resolve then keeps the new formatter in _made and
 * hands out a plain pointer to it. Table and Lookup are built on first use and stay unchanged
 * afterwards. Lookup is derived from Table, so supporting a further type here takes only one more
 * row.
 */
#include "app/codecs/GeneratedResolver.h"

#include <unordered_map>

#include "Server/Models/Models.h"
#include "framework/ServerProfile.h"
#include "framework/network/ApiResponse.h"

namespace {

using namespace Server::Models;

// One row of the table: the type a request is matched by and the function that makes its
// formatter. Because a row holds a function and not a formatter, listing a type creates no
// formatter object until that type is asked for.
struct Entry {
    std::type_index Type;
    Json::FormatterFactory Make;

    // The key is the complete vector type, since type_index compares whole types: the row for a
    // list of std::int32_t does not answer a request for a list of another integer type.
    template <class T>
    static Entry List() {
        return {std::type_index(typeid(std::vector<T>)), &Json::Detail::MakeFormatter<Json::VectorFormatter<T>>};
    }
    // A list of a model holds shared pointers, so that a null element survives a round trip.
    template <class M>
    static Entry ModelList() {
        // For UserItem the key is therefore a vector of shared pointers to UserItem; a request for
        // a vector of plain UserItem values does not match this row.
        return List<std::shared_ptr<M>>();
    }
    // Takes the formatter class, not the model. The key is read from the formatter's own
    // ValueType, so a row cannot pair a formatter with a type other than the one it declares.
    template <class F>
    static Entry Model() {
        return {std::type_index(typeid(typename F::ValueType)), &Json::Detail::MakeFormatter<F>};
    }
};

// First the list types, then the framework's envelope, error and profile records, then the protocol models; an
// entry's position is its index.
const std::vector<Entry>& Table() {
    // The list of std::int32_t has index 0, the model lists follow at 1 to 27, and
    // CryptRequestFormatter opens the single types at 28. A model used both alone and in lists
    // needs two rows, as NewsObject has. Inserting a row shifts the index of every later one;
    // Lookup follows by itself because it is computed from this table.
    static const std::vector<Entry> table{
        Entry::List<std::int32_t>(),
        Entry::ModelList<NewsObject>(),
        Entry::ModelList<UserItem>(),
        Entry::ModelList<UserSkill>(),
        Entry::ModelList<UserAdvertisement>(),
        Entry::ModelList<UserLevelItem>(),
        Entry::ModelList<UserMusic>(),
        Entry::ModelList<UserDeliveryItem>(),
        Entry::ModelList<GachaRateObject>(),
        Entry::ModelList<LoginBonusItem>(),
        Entry::ModelList<LoginBonusObjectBase>(),
        Entry::ModelList<Story>(),
        Entry::ModelList<PassportReward>(),
        Entry::ModelList<UserPassportRewardLog>(),
        Entry::ModelList<ShopListObject>(),
        Entry::ModelList<UserMission>(),
        Entry::ModelList<GachaGroup>(),
        Entry::ModelList<GachaCampaigns>(),
        Entry::ModelList<UserGacha>(),
        Entry::ModelList<UserPlacement>(),
        Entry::ModelList<UserConsumableItem>(),
        Entry::ModelList<UserClassmate>(),
        Entry::ModelList<GachaItemObject>(),
        Entry::ModelList<LogRateObject>(),
        Entry::ModelList<UserGachaItemLog>(),
        Entry::ModelList<EventReward>(),
        Entry::ModelList<EventBuff>(),
        Entry::ModelList<UserEventRewardLog>(),
        Entry::Model<Orvane::Network::CryptRequestFormatter>(),
        Entry::Model<Orvane::Network::ErrorObjectFormatter>(),
        Entry::Model<Orvane::Network::ApiResponseBaseFormatter>(),
        Entry::Model<Orvane::Network::ResponseFormatFormatter>(),
        Entry::Model<Orvane::Network::ErrorResponseFormatFormatter>(),
        Entry::Model<Orvane::ServerProfileFormatter>(),
        Entry::Model<AchieveMissionRequestFormatter>(),
        Entry::Model<ConnectExtAccountResponseFormatter>(),
        Entry::Model<UserFormatter>(),
        Entry::Model<UserIdentityFormatter>(),
        Entry::Model<NewsObjectFormatter>(),
        Entry::Model<SignUpResponseFormatter>(),
        Entry::Model<UserPlacementFormatter>(),
        Entry::Model<UserHomeFormatter>(),
        Entry::Model<UserItemFormatter>(),
        Entry::Model<UserSkillFormatter>(),
        Entry::Model<UserAdvertisementFormatter>(),
        Entry::Model<UserPassportFormatter>(),
        Entry::Model<ReceiveAdRewardResponseFormatter>(),
        Entry::Model<ReceiveAdRewardRequestFormatter>(),
        Entry::Model<GetDeliveryItemsRequestFormatter>(),
        Entry::Model<GachaRateObjectFormatter>(),
        Entry::Model<SetTakeOverPasswordRequestFormatter>(),
        Entry::Model<GetGachaEmissionRateRequestFormatter>(),
        Entry::Model<UserLevelItemFormatter>(),
        Entry::Model<UserMusicFormatter>(),
        Entry::Model<UserDeliveryItemFormatter>(),
        Entry::Model<ReceiveDeliveryItemsResponseFormatter>(),
        Entry::Model<LoginBonusFormatter>(),
        Entry::Model<BrowsedStoryRequestFormatter>(),
        Entry::Model<UserClassmateFormatter>(),
        Entry::Model<ReadStoryApprovalResponseFormatter>(),
        Entry::Model<LogRateObjectFormatter>(),
        Entry::Model<UserConsumableItemFormatter>(),
        Entry::Model<ConnectExtAccountRequestFormatter>(),
        Entry::Model<TakeOverDataRequestFormatter>(),
        Entry::Model<GachaGroupFormatter>(),
        Entry::Model<UseSkillRequestFormatter>(),
        Entry::Model<LoginBonusItemFormatter>(),
        Entry::Model<LoginBonusObjectBaseFormatter>(),
        Entry::Model<LoginBonusObjectFormatter>(),
        Entry::Model<LoginResponseFormatter>(),
        Entry::Model<LevelUpResponseFormatter>(),
        Entry::Model<StoryFormatter>(),
        Entry::Model<GetStoryListResponseFormatter>(),
        Entry::Model<UserEventFormatter>(),
        Entry::Model<AddItemResponseFormatter>(),
        Entry::Model<CheckMaintenanceStateResponseFormatter>(),
        Entry::Model<PlayGachaRequestFormatter>(),
        Entry::Model<GetUserMusicsResponseFormatter>(),
        Entry::Model<GetNewsLogoutResponseFormatter>(),
        Entry::Model<UsePassportTiketResponseFormatter>(),
        Entry::Model<GetGachaLogsRequestFormatter>(),
        Entry::Model<UseClassmateResponseFormatter>(),
        Entry::Model<UseClassmateRequestFormatter>(),
        Entry::Model<PassportFormatter>(),
        Entry::Model<PassportRewardFormatter>(),
        Entry::Model<UserPassportRewardLogFormatter>(),
        Entry::Model<ShopListObjectFormatter>(),
        Entry::Model<GetPassportDataResponseFormatter>(),
        Entry::Model<DisconnectExtAccountRequestFormatter>(),
        Entry::Model<UserMissionFormatter>(),
        Entry::Model<GetUserMissionsResponseFormatter>(),
        Entry::Model<UserAdvertisementLogFormatter>(),
        Entry::Model<AdViewStartResponseFormatter>(),
        Entry::Model<EndDownloadRequestFormatter>(),
        Entry::Model<ShopItemFormatter>(),
        Entry::Model<UserProfileFormatter>(),
        Entry::Model<GachaItemObjectFormatter>(),
        Entry::Model<EventFormatter>(),
        Entry::Model<GetOutgameHeartResponseFormatter>(),
        Entry::Model<GachaCampaignsFormatter>(),
        Entry::Model<UserGachaFormatter>(),
        Entry::Model<GetGachasResponseFormatter>(),
        Entry::Model<GetChangeItemListResponseFormatter>(),
        Entry::Model<GetHomeInfoResponseFormatter>(),
        Entry::Model<UpdateItemsFormatter>(),
        Entry::Model<PlayGachaResponseFormatter>(),
        Entry::Model<ReceiveDeliveryItemsRequestFormatter>(),
        Entry::Model<SetLayoutRequestFormatter>(),
        Entry::Model<GetShopItemListResponseFormatter>(),
        Entry::Model<BuyChangeItemResponseFormatter>(),
        Entry::Model<LoginRequestFormatter>(),
        Entry::Model<ReceiveMissionRewardsRequestFormatter>(),
        Entry::Model<ReadNewsRequestFormatter>(),
        Entry::Model<EventRewardFormatter>(),
        Entry::Model<GetGachaEmissionRateResponseFormatter>(),
        Entry::Model<UserEventRewardLogFormatter>(),
        Entry::Model<StartDownloadResponseFormatter>(),
        Entry::Model<UserGachaItemLogFormatter>(),
        Entry::Model<GetGachaLogsResponseFormatter>(),
        Entry::Model<GetServerInfoRequestFormatter>(),
        Entry::Model<GetTakeOverCodeResponseFormatter>(),
        Entry::Model<ReceiveEventRewardRequestFormatter>(),
        Entry::Model<UseConsumableItemResponseFormatter>(),
        Entry::Model<SetTakeOverPasswordResponseFormatter>(),
        Entry::Model<UserGachaLogFormatter>(),
        Entry::Model<StartDownloadRequestFormatter>(),
        Entry::Model<ItemObjectFormatter>(),
        Entry::Model<GetServerInfoResponseFormatter>(),
        Entry::Model<ReceiveEventRewardResponseFormatter>(),
        Entry::Model<NewsFormatter>(),
        Entry::Model<UseSkillResponseFormatter>(),
        Entry::Model<ChargePassportPointResponseFormatter>(),
        Entry::Model<GetDeliveryItemsResponseFormatter>(),
        Entry::Model<AddItemRequestFormatter>(),
        Entry::Model<ReceiveMissionRewardsResponseFormatter>(),
        Entry::Model<MakeSessionResponseFormatter>(),
        Entry::Model<EventBuffFormatter>(),
        Entry::Model<GetDeliveryItemLogsRequestFormatter>(),
        Entry::Model<BrowsedStoryResponseFormatter>(),
        Entry::Model<ReceivePassportRewardResponseFormatter>(),
        Entry::Model<GachaCampaignFormatter>(),
        Entry::Model<UpdateHeartCountResponseFormatter>(),
        Entry::Model<SignUpRequestFormatter>(),
        Entry::Model<BuyChangeItemRequestFormatter>(),
        Entry::Model<SetLayoutResponseFormatter>(),
        Entry::Model<ReadNewsResponseFormatter>(),
        Entry::Model<LevelUpRequestFormatter>(),
        Entry::Model<AdViewStartRequestFormatter>(),
        Entry::Model<TakeOverDataResponseFormatter>(),
        Entry::Model<GetEventDataResponseFormatter>(),
        Entry::Model<UpdateHeartCountRequestFormatter>(),
        Entry::Model<ReadNewsLogoutRequestFormatter>(),
        Entry::Model<ReceivePassportRewardRequestFormatter>(),
        Entry::Model<ReadStoryApprovalRequestFormatter>(),
        Entry::Model<UseConsumableItemRequestFormatter>(),
    };
    return table;
}

// Maps each type to its row number, so that finding a type does not mean scanning the whole table.
const std::unordered_map<std::type_index, int>& Lookup() {
    // The initializer calls Table, which completes the table before the map is filled. Both are
    // function-local statics, so neither depends on the order in which source files initialize
    // their globals.
    static const std::unordered_map<std::type_index, int> lookup = [] {
        std::unordered_map<std::type_index, int> map;
        map.reserve(Table().size());
        // emplace leaves an existing key untouched, so if a type were listed twice, the earlier
        // row would win and the later one would not be reachable by type.
        for (std::size_t i = 0; i < Table().size(); ++i) map.emplace(Table()[i].Type, static_cast<int>(i));
        return map;
    }();
    return lookup;
}

}  // namespace

const GeneratedResolver& GeneratedResolver::Instance() {
    // A function-local static is constructed once, even if first calls overlap. Callers get a
    // reference to it, and the formatters it owns live as long as it does.
    static const GeneratedResolver instance;
    return instance;
}

void GeneratedResolver::Register() {
    // The registry gets a function that fetches the instance, not the instance itself. The
    // explicit return type matters: without it the lambda would return by value instead of
    // referring to the one instance that owns the formatters.
    Json::ResolverRegistry::Register(std::string(TypeName), [] () -> const Json::IJsonFormatterResolver& {
        return Instance();
    });
}

// Does not search _made for an earlier formatter of the same type, so each successful call makes
// and keeps another one. It relies on the base class's cache to avoid repeated calls.
const Json::IJsonFormatterBase* GeneratedResolver::Resolve(const Json::FormatterRequest& request) const {
    std::unique_ptr<Json::IJsonFormatterBase> formatter = GeneratedResolverGetFormatterHelper::GetFormatter(request.Type);
    // A type outside the table ends here with null, and _made does not grow.
    if (!formatter) return nullptr;
    // The resolver takes ownership, since the caller gets only a plain pointer. When the vector
    // grows it moves the unique_ptrs, not the formatters they point to, so pointers handed out
    // earlier stay valid.
    _made.push_back(std::move(formatter));
    return _made.back().get();
}

// Each call builds a separate object and passes its ownership to the caller; nothing is remembered
// here.
std::unique_ptr<Json::IJsonFormatterBase> GeneratedResolverGetFormatterHelper::GetFormatter(std::type_index type) {
    const int index = IndexOf(type);
    // IndexOf reports an unknown type as -1. The range is checked before the access because the
    // vector's index operator does no checking of its own.
    if (index < 0 || static_cast<std::size_t>(index) >= Table().size()) return nullptr;
    return Table()[static_cast<std::size_t>(index)].Make();
}

int GeneratedResolverGetFormatterHelper::IndexOf(std::type_index type) {
    const auto& lookup = Lookup();
    const auto found = lookup.find(type);
    // Index 0 is a real row, the list of std::int32_t, so absence needs a negative value.
    return found == lookup.end() ? -1 : found->second;
}

// Counts list rows and single-type rows together, so valid indexes run from 0 to Count() - 1.
std::size_t GeneratedResolverGetFormatterHelper::Count() {
    return Table().size();
}
