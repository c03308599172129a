// fuzz_make_seeds SOURCE_ROOT OUTPUT: the seed corpora of the fuzz targets, one folder per target, made by the
// project's own parts: the answers of the local game server to the client's own calls (recorded as the client
// reads them), the master-data tool's archive of the sample tables, the save records as the client writes them,
// cue banks from the bank writer and a catalog from the JSON writer.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Server/Models/Models.h"
#include "app/codecs/GeneratedResolver.h"
#include "app/common/state/LocalSaveData.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/SaveUtility.h"
#include "framework/network/Api.h"
#include "framework/network/Resolvers.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzInputs.h"
#include "platform/audio/CueBank.h"
#include "platform/json/Json.h"
#include "platform/net/WebRequest.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"
#include "tools/mastertool/MasterTool.h"

namespace fs = std::filesystem;
namespace R = Orvane::Network::Resolvers;
using Orvane::Network::Api;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Root of the seed folders. main sets it before the first WriteSeed, which would otherwise create
// its folders relative to the working directory.
fs::path g_output;

void WriteSeed(const std::string& target, const Bytes& bytes) {
    // One counter per target, kept for the whole run, so seeds from different steps share one
    // numbering: the three archives become seed-000 to seed-002 in master_archive. Numbering
    // restarts in each run, which is why main clears the output folder first.
    static std::map<std::string, int> counts;
    const fs::path folder = g_output / target;
    fs::create_directories(folder);
    char name[32];
    std::snprintf(name, sizeof name, "seed-%03d", counts[target]++);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
}

// Puts the leading bytes a target reads first in front of the payload. The result is a copy, so
// the tail only has to live until this returns.
Bytes Concat(std::initializer_list<std::uint8_t> head, std::span<const std::uint8_t> tail) {
    Bytes out(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// A view without a copy: the text must outlive the span. A temporary string passed in the same
// expression as Concat lives long enough.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// ---- the answers of the local game server ----

// The answer model of the call under way, in the tables of fuzz_models and of fuzz_api_answer.
std::uint8_t g_model = 0;
// The two tables number the same model differently: GetHomeInfoResponse is 9 in AnswerModels but 6
// in AnswerRoadModels. A model that is not in a table would get that table's Count, which the
// target's modulo turns into 0, the first model.
std::uint8_t g_roadModel = 0;

// Keeps the payload the client decodes (a JSON seed and a model seed) and hands everything on.
class RecordingTarget final : public R::IResponseTarget {
public:
    // Holds a reference only. The object is made on the stack in RecordingResolver::Resolve and
    // must not be used after that call.
    explicit RecordingTarget(R::IResponseTarget& inner) : _inner(inner) {}
    R::PayloadKind Kind() const override { return _inner.Kind(); }
    Orvane::Network::ApiResponseBase& Response() override { return _inner.Response(); }
    // The same payload feeds two targets: bare for json_reader, and behind the model's index for
    // models. Both seeds are written before the inner decode, so a payload that fails to decode is
    // kept too.
    void DecodeData(std::span<const std::uint8_t> payload) override {
        WriteSeed("json_reader", Bytes(payload.begin(), payload.end()));
        WriteSeed("models", Concat({g_model}, payload));
        _inner.DecodeData(payload);
    }
    void SetStream(std::shared_ptr<Sys::Stream> stream) override { _inner.SetStream(std::move(stream)); }
    void ClearData() override { _inner.ClearData(); }

private:
    R::IResponseTarget& _inner;
};

// Keeps every answer body as it came, with the key it is read with, and reads it with the client's resolver.
class RecordingResolver final : public R::IResponseResolver {
public:
    using R::IResponseResolver::Resolve;
    using R::IResponseResolver::ResolveException;
    // Writes the seed before the default resolver runs, so an answer that ends in an error is
    // recorded as well. With a 32-byte key, a home info answer becomes 6, 32, the key, then the
    // raw body.
    void Resolve(const R::ResponseContext& context, R::IResponseTarget& target) const override {
        const std::string key = Api::TemporaryCommonKey.IsNullOrEmpty() ? std::string() : std::string(Api::TemporaryCommonKey.View());
        // The length has one byte in the layout, so the key must not exceed 255 bytes; a longer
        // one would be cut in the cast and the target would take the rest of it for the body. No
        // key gives length 0.
        Bytes seed{g_roadModel, static_cast<std::uint8_t>(key.size())};
        seed.insert(seed.end(), key.begin(), key.end());
        seed.insert(seed.end(), context.Request.Data().begin(), context.Request.Data().end());
        WriteSeed("api_answer", seed);
        RecordingTarget recording(target);
        R::DefaultResponseResolver::Instance()->Resolve(context, recording);
    }
    // Passes the exception on and writes no seed.
    void ResolveException(const std::exception_ptr& error, Orvane::Network::ApiResponseBase& response) const override {
        R::DefaultResponseResolver::Instance()->ResolveException(error, response);
    }
};

// One call of the client to the local game server, as its endpoint stub makes it.
template <class T>
Orvane::Network::ApiResponse<T> Await(Tasks::Task<Orvane::Network::ApiResponse<T>> task) {
    // The task moves on only while frames run, so this loop drives the engine from the calling
    // thread. After 20 seconds of wall time it gives up, and the exception ends the whole run with
    // exit code 1.
    if (!Fuzz::RunUntilDone(task, 20)) throw std::runtime_error("a call to the local game server did not end");
    return task.GetResult();
}

template <class T>
Orvane::Network::ApiResponse<T> Call(const char* path) {
    // Both indexes must be set before the post, because the recording resolver reads them when the
    // answer arrives. Calls therefore go one at a time; Await returns only after the answer has
    // been read.
    g_model = Fuzz::AnswerModels::IndexOf<T>();
    g_roadModel = Fuzz::AnswerRoadModels::IndexOf<T>();
    return Await(Api::Post<T>(path));
}

// T comes first so that a caller names only the answer model and Q is deduced from the request.
// Api::Post takes the two the other way round.
template <class T, class Q>
Orvane::Network::ApiResponse<T> Call(const char* path, const Q& request) {
    g_model = Fuzz::AnswerModels::IndexOf<T>();
    g_roadModel = Fuzz::AnswerRoadModels::IndexOf<T>();
    return Await(Api::Post<Q, T>(path, request));
}

void RecordServerAnswers(const fs::path& root) {
    static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    // The chain is static, so the shared pointer gets a deleter that does nothing; the default one
    // would delete an object that was never allocated with new.
    Json::SetDefaultResolver(std::shared_ptr<const Json::IJsonFormatterResolver>(&chain, [](auto*) {}));
    DevServer::Server server(DevServer::DevServerSettings::Load((root / DevServer::DevServerSettings::DefaultPath).string()),
                             Fuzz::WorkFolder().string());
    DevServer::GameState game(DevServer::GameTables::FromFolder(root / "content/masterdata/archive"));
    // The game's routes are registered before Start, so they are in place when the first request
    // comes.
    game.Register(server);
    server.Start();

    std::ifstream in(root / "content/settings/devserver-profile.json", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string profileText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto settings = Orvane::FrameworkSettings::Parse(profileText);
    if (!settings || !settings->CurrentProfile) throw std::runtime_error("the devserver profile is missing");
    // A copy, so that the base address can be replaced by that of the server just started while
    // the parsed settings stay as they are.
    Orvane::ServerProfile profile = *settings->CurrentProfile;
    profile.BaseUri = server.BaseUrl();
    Orvane::OrvaneFramework::SetServerProfile(std::make_shared<const Orvane::ServerProfile>(std::move(profile)));
    // From here on each answer resolved leaves seeds as a side effect, which is why most results
    // below are dropped. The default resolver is put back after the last call.
    Api::ResponseResolver = std::make_shared<RecordingResolver>();

    namespace M = ::Server::Models;
    M::GetServerInfoRequest info;
    info.PlatformId = 1;
    info.Version = "1.0.0";
    Call<M::GetServerInfoResponse>("/app/get_server_info", info);
    auto session = Call<M::MakeSessionResponse>("/app/make_session");
    if (!session.Data) throw std::runtime_error("no session");
    Api::SessionId = session.Data->SessionId;
    // The recording resolver reads this key at each answer, so the seeds of the calls below carry
    // the session key. The session must be made before them.
    Api::TemporaryCommonKey = session.Data->TemporaryCommonKey;
    Call<M::CheckMaintenanceStateResponse>("/app/check_maintenance_state");
    M::SignUpRequest signUp;
    signUp.Nickname = "seed";
    signUp.PlatformId = 1;
    auto account = Call<M::SignUpResponse>("/account/sign_up", signUp);
    if (!account.Data || !account.Data->User) throw std::runtime_error("no account");
    M::LoginRequest login;
    // The login uses the identity the sign-up has just returned, so these two calls cannot be
    // swapped.
    login.Uuid = account.Data->Uuid;
    login.UserId = account.Data->User->UserId;
    login.Language = "ja";
    Call<M::LoginResponse>("/account/login", login);
    Call<M::GetTakeOverCodeResponse>("/account/get_take_over_code");
    Call<M::GetHomeInfoResponse>("/home/get_home_info");
    Call<M::GetOutgameHeartResponse>("/home/get_outgame_heart");
    Call<M::GetGachasResponse>("/gacha/get_gachas");
    Call<M::GetUserMissionsResponse>("/mission/get_user_missions");
    Call<M::GetUserMusicsResponse>("/music/get_user_musics");
    Call<M::GetNewsLogoutResponse>("/news/get_news_logout");
    Call<M::GetPassportDataResponse>("/passport/get_passport_data");
    Call<M::GetChangeItemListResponse>("/shop/get_change_item_list");
    Call<M::GetStoryListResponse>("/story/get_story_list");
    Call<M::GetEventDataResponse>("/event/get_event_data");
    // The error roads: a server error, an answer under another key, a body that is no JSON.
    for (auto fault : {DevServer::Fault{.ResultCode = 3000}, DevServer::Fault{.WrongKey = true},
                       DevServer::Fault{.Malformed = true}}) {
        // The fault is meant for the next answer only, so each one is followed by exactly one
        // call. The result is not checked, since an error is expected; the body is recorded before
        // the client tries to read it.
        server.InjectNext(fault);
        Call<M::GetHomeInfoResponse>("/home/get_home_info");
    }
    Api::ResponseResolver = R::DefaultResponseResolver::Instance();
    Engine::PlayerLoop::Shutdown();  // closes the client's kept-alive connections before the server stops
    server.Stop();
}

// ---- the master-data archive ----

void MakeArchives(const fs::path& root) {
    const auto tables = MasterTool::BuildFolder(root / "content/masterdata/archive");
    const Bytes zip = MasterTool::WriteZip(tables);
    WriteSeed("master_archive", Concat({static_cast<std::uint8_t>(Fuzz::ArchiveMode::Zip)}, zip));
    // Encrypted with the key that the target opens its containers with; under another key the
    // input would not get as far as the zip inside.
    WriteSeed("master_archive", Concat({static_cast<std::uint8_t>(Fuzz::ArchiveMode::Container)},
                                       MasterTool::Encrypt(zip, Sys::NullableString(std::string(Fuzz::MasterKey)))));
    // A small archive of one table.
    const Bytes one = MasterTool::WriteZip({tables.front()});
    // front() needs at least one table in the folder.
    WriteSeed("master_archive", Concat({static_cast<std::uint8_t>(Fuzz::ArchiveMode::Zip)}, one));
}

// ---- the save records ----

void MakeSaveRecords() {
    const fs::path persistent = Fuzz::WorkFolder() / "records";
    // Replaces the folder set by BootEngine, and must come before Load so that the records are
    // read from and written to a folder of their own. The path stays in force for the steps that
    // follow.
    Engine::Application::SetPersistentDataPath(persistent.string());
    LocalSaveData records;
    records.Load();
    records.SaveUserData("0b6a4f1e-uuid", 12345, "ID-SEED");
    records.OptionSettings().LanguageType.SetValue(2);
    records.SaveOptionSettings();
    // A reference into the records: the changes below are what SaveLocalPlayData writes and what
    // the PlayJson seed holds.
    auto& play = records.LocalPlayData();
    play.TapCountD = 5;
    play.SetEntrySong(60002, false);
    play.SetCostumeVariation(30001, 1);
    records.SaveLocalPlayData();
    // Reads the file back from the disk, so the record must have been saved first. A missing file
    // would give no bytes and leave a seed of the mode byte alone.
    auto file = [](std::string_view key) {
        std::ifstream in(Orvane::SaveUtility::GetEncryptSavePath(key), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    using Mode = Fuzz::RecordMode;
    WriteSeed("save_records", Concat({static_cast<std::uint8_t>(Mode::UserFile)}, file(LocalSaveData::SaveKeyUser)));
    WriteSeed("save_records", Concat({static_cast<std::uint8_t>(Mode::OptionFile)}, file(LocalSaveData::SaveKeyOption)));
    WriteSeed("save_records", Concat({static_cast<std::uint8_t>(Mode::PlayFile)}, file(LocalSaveData::SaveKeyPlay)));
    // The same values as saved above, so the file seed and the JSON seed describe one record.
    LocalUserClass user{"0b6a4f1e-uuid", 12345, "ID-SEED"};
    WriteSeed("save_records", Concat({static_cast<std::uint8_t>(Mode::UserJson)}, AsBytes(Orvane::SaveCodec<LocalUserClass>::Write(user))));
    WriteSeed("save_records", Concat({static_cast<std::uint8_t>(Mode::OptionJson)},
                                     AsBytes(Orvane::SaveCodec<LocalOptionSettings>::Write(records.OptionSettings()))));
    WriteSeed("save_records", Concat({static_cast<std::uint8_t>(Mode::PlayJson)},
                                     AsBytes(Orvane::SaveCodec<LocalPlayData>::Write(play))));
}

// ---- cue banks ----

void MakeCueBanks() {
    Bytes tone(200);
    // The product wraps at 256: i = 7 gives 259, stored as 3. As 37 is odd, all 200 bytes differ,
    // so a shifted or badly deciphered wave would not look like the original.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::uint8_t>(i * 37);
    const std::vector<Audio::BankCue> inlineCues{{"SE_ok001", 250, false, tone}, {"SE_silent", 0, false, {}}};
    // The streamed cue's 1000 bytes fit in the 4096 bytes of data that the target's own stream
    // file offers.
    const std::vector<Audio::BankCue> mixed{{"SE_tap", 120, false, tone}, {"BGM001", 90000, true, Bytes(1000, 7)}};
    for (const auto& key : {std::string_view(), Fuzz::CueKey}) {
        // Only the bank file is kept. For a bank with the stream flag, the target supplies its own
        // stream file, so the stream data written here is not needed.
        WriteSeed("cue_bank", Concat({0}, Audio::WriteBank(inlineCues, 44100, key).acb));
        WriteSeed("cue_bank", Concat({Fuzz::CueHasStreamFile}, Audio::WriteBank(mixed, 22050, key).acb));
    }
}

// ---- a content catalog ----

struct SeedBundle {
    // The braces in MakeCatalog fill the members in this order, with size last, while the JSON has
    // size before hash. Reordering the members would shift the values.
    std::string name, file, hash;
    std::int64_t size = 0;
};
JSON_FORMATTER(SeedBundle, ("name", name), ("file", file), ("size", size), ("hash", hash))
struct SeedAsset {
    std::string address, type, bundle;
    std::vector<std::string> dependencies, labels;
};
JSON_FORMATTER(SeedAsset, ("address", address), ("type", type), ("bundle", bundle), ("dependencies", dependencies),
               ("labels", labels))
struct SeedCatalog {
    std::int32_t version = 1;
    std::vector<SeedBundle> bundles;
    std::vector<SeedAsset> assets;
};
JSON_FORMATTER(SeedCatalog, ("version", version), ("bundles", bundles), ("assets", assets))
struct SeedCatalogTable final : Json::TableResolver {
    // A catalog nests bundles and assets, so all three formatters are registered; the built-in
    // resolver behind this table serves the plain types.
    SeedCatalogTable() { Add<SeedBundleFormatter>().Add<SeedAssetFormatter>().Add<SeedCatalogFormatter>(); }
};

void MakeCatalog() {
    static const SeedCatalogTable table;
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    SeedCatalog catalog;
    catalog.bundles = {{"icons", "bundles/icons.bundle", std::string(64, 'a'), 1234},
                       {"shared", "bundles/shared.bundle", std::string(64, 'b'), 500}};
    // The third value names a bundle of the list above, and the dependencies do too. The label
    // "home" is on two assets, so the target's lookup of "home" has more than one match to
    // collect.
    catalog.assets = {{"icon_11001", "sprite", "icons", {"shared"}, {"home"}},
                      {"story_01", "text", "shared", {}, {"home", "story"}},
                      {"Prefabs/Dialog", "template", "shared", {"icons"}, {}}};
    const std::string text = Json::Serialize(catalog, chain);
    WriteSeed("catalog", Bytes(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SOURCE_ROOT OUTPUT\n");
        return 2;
    }
    const fs::path root = argv[1];
    g_output = argv[2];
    try {
        std::error_code ec;
        // Deletes everything under OUTPUT, so it must not point at a folder with other content. A
        // folder that does not exist yet is no error, and a failure to delete is ignored.
        fs::remove_all(g_output, ec);
        Fuzz::BootEngine();
        MakeArchives(root);
        MakeCueBanks();
        MakeCatalog();
        MakeSaveRecords();
        // Must stay last: it shuts the player loop down at its end, and it replaces the default
        // JSON resolver and the server profile.
        RecordServerAnswers(root);
    } catch (const std::exception& e) {
        // Seeds written before the failure stay in the output folder; exit code 1 tells the caller
        // that the set is incomplete.
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
