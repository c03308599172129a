// Decode and encode of a generated home-information answer of a few MB, into and from the client's protocol
// models with the client's resolver. For comparison, simdjson parses the same bytes: its DOM parse (validation and tape only) and its
// On-Demand API filling the same models through the same field tables.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Server/Models/Models.h"
#include "app/codecs/GeneratedResolver.h"
#include "platform/json/Json.h"

#if JSON_BENCH_WITH_SIMDJSON
#include <simdjson.h>
#endif
#if JSON_BENCH_WITH_NLOHMANN
#include <nlohmann/json.hpp>
#endif

namespace Bench {

// The client's own protocol models and the resolver the client decodes them with.
using namespace ::Server::Models;

template <class T>
using List = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

// Built on the first call and kept for the process. Answer() serialises through it, so by the time
// a timed loop starts it already exists and its construction is not measured.
const Json::IJsonFormatterResolver& Chain() {
    static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    return chain;
}

// Takes exactly one draw from the generator, so adding or moving a call changes all the random
// values after it. The offset is 0 to 4,999,999 seconds, just under 58 days: times run from 1
// March 2024 10:00 to 28 April 06:53:19 UTC.
Sys::DateTime SomeTime(std::mt19937& rng) {
    return Sys::DateTime(2024, 3, 1, 10, 0, 0, Sys::DateTimeKind::Utc).AddSeconds(static_cast<double>(rng() % 5000000));
}

// About 4 MB of JSON.
const std::string& Answer() {
    // The text is generated once, on the first call. Callers fetch it before their loops, so
    // neither the building of the models nor this serialisation is timed. The fixed seed, and
    // plain modulo instead of a standard distribution whose results vary between libraries, keep
    // the draws the same from run to run.
    static const std::string json = [] {
        std::mt19937 rng(7);
        GetHomeInfoResponse r;
        r.User = std::make_shared<User>();
        r.User->UserId = 123456;
        r.User->Nickname = "プレイヤー";
        r.User->LoginAt = SomeTime(rng);
        r.UserHome = std::make_shared<UserHome>();
        // The fraction .25 is exact in a binary double, so the number exercises fractional output
        // without a rounding error.
        r.UserHome->HeartCount = 123456789.25;
        r.UserHome->HeartUpdatedAt = SomeTime(rng);
        // The loops below push through these pointers, so each list must exist before its loop
        // runs.
        r.UserPlacements = std::make_shared<std::vector<std::shared_ptr<UserPlacement>>>();
        r.UserItems = std::make_shared<std::vector<std::shared_ptr<UserItem>>>();
        r.UserLevelItems = std::make_shared<std::vector<std::shared_ptr<UserLevelItem>>>();
        r.UserSkills = std::make_shared<std::vector<std::shared_ptr<UserSkill>>>();
        for (int i = 0; i < 4000; ++i) {
            auto p = std::make_shared<UserPlacement>();
            p->Id = i + 1;
            p->UserId = 123456;
            p->SpotItemId = 50001 + i % 40;
            p->PlacementType = i % 2 ? 1000 : 0;
            p->PlaceItemId = 30001 + static_cast<int>(rng() % 900);
            // Rows 0, 3, 6 up to 3999 set this, 1,334 of 4,000; the others keep the model's
            // default, so the document holds both kinds of row.
            if (i % 3 == 0) p->Param1 = i;
            p->Slot = i % 5;
            r.UserPlacements->push_back(p);
        }
        // The longest list of the four. Item ids run from 11000 to 40999 without repeats, and the
        // counts vary from one to five digits.
        for (int i = 0; i < 30000; ++i) {
            auto item = std::make_shared<UserItem>();
            item->Id = i + 1;
            item->UserId = 123456;
            item->ItemId = 11000 + i;
            item->ItemCount = static_cast<std::int32_t>(rng() % 100000);
            r.UserItems->push_back(item);
        }
        for (int i = 0; i < 15000; ++i) {
            auto item = std::make_shared<UserLevelItem>();
            item->Id = i + 1;
            item->UserId = 123456;
            item->Category = 3 + i % 6;
            item->ItemId = 30000 + i;
            item->Level = static_cast<std::int32_t>(rng() % 100);
            item->LimitOver = i % 4;
            r.UserLevelItems->push_back(item);
        }
        for (int i = 0; i < 3000; ++i) {
            auto s = std::make_shared<UserSkill>();
            s->Id = i + 1;
            s->UserId = 123456;
            s->SkillId = 20001 + i;
            s->Level = static_cast<std::int32_t>(rng() % 50);
            // Odd rows take two draws and even rows one. This end time is drawn before the next
            // usable time, and swapping the two lines would change the document.
            if (i % 2) s->BufEndAt = SomeTime(rng);
            s->NextUsableAt = SomeTime(rng);
            r.UserSkills->push_back(s);
        }
        // Only the text outlives the lambda; the models are freed on return. Writing with the same
        // resolver the decoder uses means the field names and date forms match what it reads.
        return Json::Serialize(r, Chain());
    }();
    return json;
}

// The decoded models go out of scope at the end of each iteration, so this figure includes freeing
// them as well as building them.
void BM_DecodeIntoModels(benchmark::State& state) {
    const std::string& json = Answer();
    for (auto _ : state) {
        auto r = Json::Deserialize<GetHomeInfoResponse>(json, Chain());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
    // The size of the document in units of 1,000,000 bytes, not a rate.
    state.counters["MB"] = static_cast<double>(json.size()) / 1e6;
}
BENCHMARK(BM_DecodeIntoModels)->Unit(benchmark::kMillisecond);

// The model comes from decoding the answer once, outside the loop. The output length is known only
// after encoding, so the loop records it; the model is constant, so the last value stands for
// every iteration.
void BM_EncodeModels(benchmark::State& state) {
    const auto model = Json::Deserialize<GetHomeInfoResponse>(Answer(), Chain());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = Json::Serialize(model, Chain());
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_EncodeModels)->Unit(benchmark::kMillisecond);

// Our reader checking the whole document without building anything.
void BM_ValidateOnly(benchmark::State& state) {
    const std::string& json = Answer();
    for (auto _ : state) {
        // Reading advances the reader, so each iteration needs a new one that starts at the first
        // byte.
        Json::JsonReader reader(json);
        reader.SkipValue();
        reader.ReadEnd();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_ValidateOnly)->Unit(benchmark::kMillisecond);

#if JSON_BENCH_WITH_NLOHMANN

// nlohmann's dump of the same document (parsed once, keys in their order): the encode figure to beat.
void BM_NlohmannDump(benchmark::State& state) {
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(Answer());
    std::size_t size = 0;
    for (auto _ : state) {
        // Without an indent argument dump writes compact text. Its length may differ from the
        // answer's, for instance through number formatting, so the throughput is counted from this
        // text.
        std::string out = document.dump();
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& json = Answer();
    for (auto _ : state) {
        auto document = nlohmann::ordered_json::parse(json);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

#endif

#if JSON_BENCH_WITH_SIMDJSON

void BM_SimdjsonDomParse(benchmark::State& state) {
    // simdjson may read a little past the end of its input, so the text is copied once into a
    // buffer with spare bytes behind it.
    const simdjson::padded_string padded(Answer());
    // One parser serves all iterations and reuses its buffers. The element it yields points into
    // those buffers and is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc) != simdjson::SUCCESS) throw std::runtime_error("simdjson parse failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(padded.size()));
    state.SetLabel(simdjson::get_active_implementation()->name());
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

// simdjson On-Demand filling the same models, driven by the same field tables.
template <class M> struct FormatterOf;
// Pastes the model's name onto Formatter, so User maps to UserFormatter. The primary template has
// no body: a model reached by SimdObject without an entry below fails to compile.
#define BENCH_FORMATTER_OF(Model) \
    template <>                    \
    struct FormatterOf<Model> {    \
        using Type = Model##Formatter; \
    };
BENCH_FORMATTER_OF(User)
BENCH_FORMATTER_OF(UserHome)
BENCH_FORMATTER_OF(UserItem)
BENCH_FORMATTER_OF(UserLevelItem)
BENCH_FORMATTER_OF(UserPlacement)
BENCH_FORMATTER_OF(UserMusic)
BENCH_FORMATTER_OF(UserSkill)
BENCH_FORMATTER_OF(UserEvent)
BENCH_FORMATTER_OF(UserAdvertisement)
BENCH_FORMATTER_OF(UserPassport)
BENCH_FORMATTER_OF(UserConsumableItem)
BENCH_FORMATTER_OF(UserClassmate)
BENCH_FORMATTER_OF(GetHomeInfoResponse)
#undef BENCH_FORMATTER_OF

template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

// SimdValue and SimdObject call each other. Argument-dependent lookup would not search this
// namespace for the models' types, so the declaration has to come before SimdValue.
template <class M>
void SimdObject(simdjson::ondemand::value value, M& model);

// The branch is chosen at compile time from the member's type, and wrappers recurse into what they
// hold. A shared list of shared items allocates the vector, walks the array, allocates each item
// and ends in SimdObject. Null is accepted for strings, optionals and shared pointers; elsewhere
// the simdjson conversion throws.
template <class T>
void SimdValue(simdjson::ondemand::value value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value.get_bool();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        const std::int64_t v = value.get_int64();
        // Checked before narrowing: 2147483648 fits 64 bits but not 32, so it throws instead of
        // turning into a negative number.
        if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error("out of range");
        out = static_cast<std::int32_t>(v);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        out = value.get_int64();
    } else if constexpr (std::is_same_v<T, double>) {
        out = value.get_double();
    } else if constexpr (std::is_same_v<T, Sys::NullableString>) {
        if (value.is_null()) out = nullptr;
        else out = Sys::NullableString(std::string_view(value.get_string()));
    } else if constexpr (std::is_same_v<T, Sys::DateTime>) {
        if (!Json::TryParseDateTime(value.get_string(), out)) throw std::runtime_error("bad date");
    } else if constexpr (Json::Detail::IsOptional<T>::value) {
        if (value.is_null()) out.reset();
        else {
            typename T::value_type v{};
            SimdValue(value, v);
            out = std::move(v);
        }
    } else if constexpr (IsShared<T>::value) {
        if (value.is_null()) {
            out.reset();
        } else {
            // Filled before it is assigned, so a throw halfway leaves the member as it was.
            auto p = std::make_shared<typename T::element_type>();
            SimdValue(value, *p);
            out = std::move(p);
        }
    } else if constexpr (Json::Detail::IsVector<T>::value) {
        // Elements are appended without clearing, so the vector must arrive empty, as one freshly
        // made by the shared pointer branch does. On-Demand reads forward only: each element is
        // consumed before the next.
        for (auto element : value.get_array()) {
            typename T::value_type v{};
            SimdValue(element.value(), v);
            out.push_back(std::move(v));
        }
    } else {
        SimdObject(value, out);
    }
}

// The fold tries the table's fields in order. If the third key matches, two comparisons fail, the
// third stores the value and sets done, and the rest only test done. An unknown key stores
// nothing, and simdjson skips its value when the object loop moves on.
template <class M, std::size_t... I>
void SimdField(std::string_view key, simdjson::ondemand::value value, M& model, std::index_sequence<I...>) {
    using F = typename FormatterOf<M>::Type;
    bool done = false;
    ((!done && std::get<I>(F::Fields).Key == key
          ? (SimdValue(value, model.*(std::get<I>(F::Fields).Member)), done = true)
          : false),
     ...);
}

template <class M>
void SimdObject(simdjson::ondemand::value value, M& model) {
    using F = typename FormatterOf<M>::Type;
    for (auto field : value.get_object()) {
        // The key is taken before the value because On-Demand moves forward through the text.
        // Unescaping lets it be compared directly with the names in the table.
        const std::string_view key = field.unescaped_key();
        SimdField(key, field.value(), model, std::make_index_sequence<F::Count()>{});
    }
}

void BM_SimdjsonOnDemandIntoModels(benchmark::State& state) {
    const simdjson::padded_string padded(Answer());
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        // This only indexes the structure of the text; values are parsed as SimdObject reaches
        // them. The document and the padded text must therefore outlive the walk.
        simdjson::ondemand::document doc = parser.iterate(padded);
        GetHomeInfoResponse r;
        SimdObject(doc.get_value(), r);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(padded.size()));
    // On-Demand code is compiled for one fixed instruction set, so the label names that one, not
    // the kernel the DOM parser picks at run time.
    state.SetLabel(simdjson::builtin_implementation()->name());
}
BENCHMARK(BM_SimdjsonOnDemandIntoModels)->Unit(benchmark::kMillisecond);

#endif

#if JSON_BENCH_WITH_NLOHMANN && JSON_BENCH_WITH_SIMDJSON

// The goals as ratios, measured in alternation within one loop so that a machine whose load changes from second
// to second slows both sides alike: encode against nlohmann's dump (goal >= 5), decode against simdjson's DOM
// parse (goal >= 0.6). The counters are the best times over the run and their ratios.
// Each side answers what it made (the models, the text, the document); it is destroyed after the clock stopped,
// as simdjson's parser keeps its document for the next parse: what is timed is making it.
template <class Ours, class Theirs>
void Alternate(benchmark::State& state, Ours ours, Theirs theirs, const char* oursName, const char* theirsName) {
    using Clock = std::chrono::steady_clock;
    // Larger than any real time in milliseconds, so the first iteration replaces both.
    double bestOurs = 1e30, bestTheirs = 1e30;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto a = ours();
        // Ends our side and starts theirs, so nothing may be put between the two calls. The
        // library's own time per iteration covers both sides and the destruction of their results;
        // only the counters separate them.
        auto t1 = Clock::now();
        auto b = theirs();
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        // Interference can only add time, so the minimum is the steadiest estimate. The two minima
        // may come from different iterations.
        bestOurs = std::min(bestOurs, std::chrono::duration<double, std::milli>(t1 - t0).count());
        bestTheirs = std::min(bestTheirs, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters[std::string(oursName) + "_ms"] = bestOurs;
    state.counters[std::string(theirsName) + "_ms"] = bestTheirs;
    // Above 1 means our side is faster: 12 ms against 2 ms gives 6.
    state.counters["speed_ratio"] = bestTheirs / bestOurs;
}

void BM_GoalEncodeVsNlohmannDump(benchmark::State& state) {
    const auto model = Json::Deserialize<GetHomeInfoResponse>(Answer(), Chain());
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(Answer());
    Alternate(
        state, [&] { return Json::Serialize(model, Chain()); }, [&] { return document.dump(); }, "encode",
        "nlohmann_dump");
}
// The fixed count gives each side 150 samples for its minimum, instead of a number the library
// picks from the running time.
BENCHMARK(BM_GoalEncodeVsNlohmannDump)->Unit(benchmark::kMillisecond)->Iterations(150);

void BM_GoalDecodeVsSimdjsonParse(benchmark::State& state) {
    const std::string& json = Answer();
    const simdjson::padded_string padded(json);
    simdjson::dom::parser parser;
    Alternate(
        state, [&] { return Json::Deserialize<GetHomeInfoResponse>(json, Chain()); },
        [&] {
            simdjson::dom::element doc;
            if (parser.parse(padded).get(doc) != simdjson::SUCCESS) throw std::runtime_error("simdjson parse failed");
            // The element is a light handle into the parser's memory, so returning it copies no
            // document. The first parse also allocates the buffers, a cost the best time leaves
            // out once later iterations reuse them.
            return doc;
        },
        "decode", "simdjson_parse");
    state.SetLabel(std::string("simdjson kernel ") + simdjson::get_active_implementation()->name());
}
BENCHMARK(BM_GoalDecodeVsSimdjsonParse)->Unit(benchmark::kMillisecond)->Iterations(150);

#endif

}  // namespace Bench
