#pragma once
// What the fuzz targets and the seed maker agree on: the layout of each target's input, the keys the targets
// open their inputs with, and the list of answer models a leading byte selects.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "Server/Models/Models.h"

namespace Fuzz {

// The master-data archive is opened with this key (the server information's key in the running client).
inline constexpr std::string_view MasterKey = "fuzzMasterKey0000000000000000000";
// The audio decrypter key of enciphered cue banks.
inline constexpr std::string_view CueKey = "80617294058172639";

// Input of fuzz_master_archive: a mode byte, then the archive (container around a zip) or the zip alone.
enum class ArchiveMode : std::uint8_t { Container = 0, Zip = 1 };
// Input of fuzz_save_records: a mode byte naming the record and whether the rest is its whole file or the JSON
// payload of the record's codec.
enum class RecordMode : std::uint8_t { UserFile = 0, OptionFile = 1, PlayFile = 2, UserJson = 3, OptionJson = 4, PlayJson = 5 };
inline constexpr std::uint8_t RecordModes = 6;
// Input of fuzz_cue_bank: a flags byte (bit 0: the bank has a stream file), then the bank file.
inline constexpr std::uint8_t CueHasStreamFile = 1;
// Input of fuzz_api_answer: the model byte (AnswerRoadModels), the length of the session key, the key, then the
// answer's body.

// The answer models, in a fixed order: an input's leading byte (modulo the count) picks one.
template <class... T>
struct ModelTable {
    static constexpr std::size_t Count = sizeof...(T);

    // Calls f.template operator()<M>() for the model at `index`.
    template <class F>
    static void With(std::size_t index, F&& f) {
        std::size_t i = 0;
        (void)((i++ == index ? (f.template operator()<T>(), true) : false) || ...);
    }
    template <class M>
    static constexpr std::uint8_t IndexOf() {
        std::size_t i = 0, found = Count;
        ((std::is_same_v<M, T> ? (found = i++) : i++), ...);
        static_assert(sizeof...(T) < 256);
        return static_cast<std::uint8_t>(found);
    }
};

namespace M = ::Server::Models;
using AnswerModels = ModelTable<
    M::GetServerInfoResponse, M::MakeSessionResponse, M::CheckMaintenanceStateResponse, M::SignUpResponse,
    M::LoginResponse, M::TakeOverDataResponse, M::GetTakeOverCodeResponse, M::SetTakeOverPasswordResponse,
    M::ConnectExtAccountResponse, M::GetHomeInfoResponse, M::GetOutgameHeartResponse, M::LevelUpResponse,
    M::SetLayoutResponse, M::UpdateHeartCountResponse, M::UseSkillResponse, M::UseClassmateResponse,
    M::UseConsumableItemResponse, M::GetGachasResponse, M::PlayGachaResponse, M::GetGachaEmissionRateResponse,
    M::GetGachaLogsResponse, M::GetUserMissionsResponse, M::ReceiveMissionRewardsResponse, M::AdViewStartResponse,
    M::ReceiveAdRewardResponse, M::AddItemResponse, M::GetEventDataResponse, M::ReceiveEventRewardResponse,
    M::GetNewsLogoutResponse, M::ReadNewsResponse, M::GetPassportDataResponse, M::ReceivePassportRewardResponse,
    M::ChargePassportPointResponse, M::UsePassportTiketResponse, M::GetDeliveryItemsResponse,
    M::ReceiveDeliveryItemsResponse, M::BuyChangeItemResponse, M::GetChangeItemListResponse,
    M::GetShopItemListResponse, M::StartDownloadResponse, M::GetUserMusicsResponse, M::GetStoryListResponse,
    M::ReadStoryApprovalResponse, M::BrowsedStoryResponse>;

// The answers the answer road reads in its fuzz target: those the seed maker asks the local game server for (every
// model's own decoding is fuzzed by fuzz_models).
using AnswerRoadModels = ModelTable<
    M::GetServerInfoResponse, M::MakeSessionResponse, M::CheckMaintenanceStateResponse, M::SignUpResponse,
    M::LoginResponse, M::GetTakeOverCodeResponse, M::GetHomeInfoResponse, M::GetOutgameHeartResponse,
    M::GetGachasResponse, M::GetUserMissionsResponse, M::GetUserMusicsResponse, M::GetNewsLogoutResponse,
    M::GetPassportDataResponse, M::GetChangeItemListResponse, M::GetStoryListResponse, M::GetEventDataResponse>;

}  // namespace Fuzz
