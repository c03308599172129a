/*
 * Reads lip and dance files into a shared state and answers playback queries from it. Lip levels
 * are looked up by time, while dance steps form a queue: the getters look at its front and
 * SetNextDance removes it. A read clears the old data at once, loads the text and stores the
 * parsed result only if no newer read of the same kind has started. Until then, and after a failed
 * load, the queries give their neutral values.
 */
#include "app/home/songs/CsvReader.h"

#include <cmath>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/core/Utf.h"

namespace {

// Taken by value, so the address lives in the coroutine while it waits. A missing loader manager
// gives null, which the readers report as false.
Tasks::Task<std::shared_ptr<Assets::TextAsset>> LoadText(std::string address) {
    auto loaders = ResourceLoaderManager::Instance();
    if (!loaders) co_return nullptr;
    std::shared_ptr<Assets::TextAsset> text = co_await loaders->ResourceTextLoader.LoadResourceByAddress(address, true);
    co_return text;
}

// 4 / beat; 1 for a beat that is 0, missing or unreadable.
float BeatToTimeScale(std::string_view token) {
    float beat = 0;
    // "beat2" leaves "2" and gives 4 / 2 = 2; "beat8" gives 0.5.
    if (!Sys::TryParseSingle(Sys::Replace(token, "beat", ""), beat) || !std::isfinite(beat) || beat == 0) return 1;
    const float scale = 4.0f / beat;
    // A beat very close to 0 can make the division overflow to infinity, which also ends as 1.
    return std::isfinite(scale) ? scale : 1.0f;
}

// The tempo; 0 (no change) for one that does not read.
float TokenToTempo(std::string_view token) {
    float tempo = 0;
    if (!Sys::TryParseSingle(Sys::Replace(token, "tempo", ""), tempo) || !std::isfinite(tempo)) return 0;
    return tempo;
}

}  // namespace

CsvReader::CsvReader() : _state(std::make_shared<State>()) {}

// The task receives its own shared pointer to the state, so the state outlives the reader if the
// task is still waiting.
Tasks::Task<bool> CsvReader::ReadLipCsv(std::string csvFilePath) { return ReadLip(_state, std::move(csvFilePath)); }

Tasks::Task<bool> CsvReader::ReadDanceCsv(std::string csvFilePath) { return ReadDance(_state, std::move(csvFilePath)); }

Tasks::Task<bool> CsvReader::ReadLip(std::shared_ptr<State> state, std::string csvFilePath) {
    // If read 1 is still waiting when read 2 starts, the counter is 2; read 1 then resumes with 1,
    // returns false and leaves the state to read 2.
    const int read = ++state->lipReads;
    state->mouthLv.reset();
    std::shared_ptr<Assets::TextAsset> text = co_await LoadText(csvFilePath);
    if (read != state->lipReads) co_return false;
    if (!text) co_return false;
    state->mouthLv = ParseLip(text->Text());
    co_return true;
}

Tasks::Task<bool> CsvReader::ReadDance(std::shared_ptr<State> state, std::string csvFilePath) {
    const int read = ++state->danceReads;
    // Cleared before the wait, so no step of the previous file is offered during the load.
    state->dances.clear();
    std::shared_ptr<Assets::TextAsset> text = co_await LoadText(csvFilePath);
    if (read != state->danceReads) co_return false;
    if (!text) co_return false;
    std::vector<Dance> steps = ParseDance(text->Text(), csvFilePath);
    state->dances.assign(steps.begin(), steps.end());
    co_return true;
}

std::vector<std::int32_t> CsvReader::ParseLip(std::string_view text) {
    const std::vector<std::string> lines = Sys::Split(text, '\n');
    // The line number is the sample's place in time, so a line that does not read keeps its place
    // with level 0 instead of being dropped.
    std::vector<std::int32_t> samples(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::int32_t level = 0;
        if (Sys::TryParseInt32(Sys::Trim(lines[i]), level)) samples[i] = level;
    }
    return samples;
}

std::vector<Dance> CsvReader::ParseDance(std::string_view text, std::string_view address) {
    std::vector<Dance> steps;
    const std::vector<std::string> lines = Sys::Split(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> columns = Sys::Split(lines[i], ',');
        if (columns.size() < 2) {
            const std::string blank = Sys::Trim(lines[i]);
            if (!blank.empty())
                Sys::Debug::LogWarning("A dance file line without a step time and a step is skipped: " +
                                       std::string(address) + " line " + std::to_string(i + 1) + ": " + blank);
            continue;
        }
        Dance step;
        const std::string msec = Sys::Trim(columns[0]);
        if (!Sys::TryParseInt32(msec, step.Msec)) {
            // A step with an unreadable time is kept and counts as due at 0.
            step.Msec = 0;
            Sys::Debug::Log("■振付ファイル:" + std::string(address) + "のmsec指定が不正:" + msec);
        }
        // "wave_beat2_tempo120" gives the name "wave", a time scale of 2 and a tempo change of
        // 120. The first token is taken as the name whatever it holds.
        const std::vector<std::string> tokens = Sys::Split(Sys::Trim(columns[1]), '_');
        step.AnimeName = tokens.front();
        for (std::size_t t = 1; t < tokens.size(); ++t) {
            // A token with both words counts as a beat, and of two tokens of one kind the later
            // wins.
            if (Sys::Contains(tokens[t], "beat")) step.TimeScale = BeatToTimeScale(tokens[t]);
            else if (Sys::Contains(tokens[t], "tempo")) step.ChangeTempo = TokenToTempo(tokens[t]);
        }
        // Steps stay in file order; they are not sorted by time.
        steps.push_back(std::move(step));
    }
    return steps;
}

std::int32_t CsvReader::TimeToMouthLv(float sec) const {
    const auto& samples = _state->mouthLv;
    if (!samples) return 0;
    const float index = sec * static_cast<float>(SamplesPerSecond);
    // Truncation toward zero keeps (-1, size) inside the array; anything else (NaN included) is outside.
    if (!(index > -1.0f && index < static_cast<float>(samples->size()))) return 0;
    const auto at = static_cast<std::size_t>(static_cast<std::int64_t>(index));
    // Checked again as an integer, because a very large size can round up when turned into a float
    // for the test above.
    return at < samples->size() ? (*samples)[at] : 0;
}

std::int32_t CsvReader::NextDanceMsec() const { return _state->dances.empty() ? NoDanceMsec : _state->dances.front().Msec; }

// No value means the queue is empty, which differs from a step whose name is an empty string.
std::optional<std::string> CsvReader::NextDanceAnimeName() const {
    if (_state->dances.empty()) return std::nullopt;
    return _state->dances.front().AnimeName;
}

float CsvReader::NextDanceTimeScale() const { return _state->dances.empty() ? 1.0f : _state->dances.front().TimeScale; }

float CsvReader::NextDanceChangeTempo() const { return _state->dances.empty() ? 0.0f : _state->dances.front().ChangeTempo; }

// Drops the front step, so its values must be read first. On an empty queue it does nothing.
void CsvReader::SetNextDance() {
    if (!_state->dances.empty()) _state->dances.pop_front();
}
