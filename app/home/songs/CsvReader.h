#pragma once
// A song's two timing files and what was read from them.
//
// Lip file: one mouth level per line, 30 lines per second of music (line i covers i/30 s to (i+1)/30 s). Lines
// are split at line feeds and trimmed (so carriage returns vanish); a line that is no integer gives 0, and a
// final line feed adds one trailing sample of 0.
//
// Dance file: one step per line, "msec,step" (further columns ignored). The time is trimmed and read as an int
// (otherwise logged, and 0: the step plays at once). The step text is split at "_": the dance key first (not checked
// here), then tokens: one containing "beat" gives the time scale 4 / B of the rest B, one containing "tempo" the
// new tempo T from this step on; the last token of a kind wins, other tokens are ignored. A beat that is 0,
// missing or unreadable keeps the time scale 1; a tempo that does not read gives 0 (no change). A line with
// fewer than two columns is skipped (a blank one silently, others with a warning). Steps stay in file order.
//
// Reads: each read loads its text through the text loader (cached) by the resource table's address. A lip read
// makes the array absent until it finishes, a dance read first empties the queue. When two reads of the same
// kind overlap on one reader, the later one wins: an earlier read that finishes after a later one started stores
// nothing and gives false. The reader's state is shared with its pending reads, so a read may outlive it.
// Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tasks/Task.h"

// One dance step.
struct Dance {
    std::int32_t Msec = 0;  // on the song's dance clock
    std::string AnimeName;  // the dance key as written
    float TimeScale = 1;  // 4 / beat
    float ChangeTempo = 0;  // new BPM from this step on; 0 = no change

    bool operator==(const Dance&) const = default;
};

class CsvReader {
public:
    static constexpr std::int32_t NoDanceMsec = 2147483647;
    static constexpr int SamplesPerSecond = 30;

    CsvReader();

    // The samples of the last lip file read; absent before one was read, after a failed read and while one runs.
    const std::optional<std::vector<std::int32_t>>& MouthLv() const { return _state->mouthLv; }
    void SetMouthLv(std::optional<std::vector<std::int32_t>> mouthLv) { _state->mouthLv = std::move(mouthLv); }
    int DanceCount() const { return static_cast<int>(_state->dances.size()); }

    // Reads the lip file at the address into MouthLv; false when no text was found or a later lip read started.
    Tasks::Task<bool> ReadLipCsv(std::string csvFilePath);
    // Replaces the step queue by the dance file's steps; false as for the lip read (the queue then stays empty,
    // or holds the later read's steps).
    Tasks::Task<bool> ReadDanceCsv(std::string csvFilePath);

    // The mouth level at a music time in seconds: the sample at sec × 30 (single precision, truncated toward
    // zero); 0 without samples or outside them.
    std::int32_t TimeToMouthLv(float sec) const;

    // The front step's values; for an empty queue NoDanceMsec, none, 1 and 0.
    std::int32_t NextDanceMsec() const;
    std::optional<std::string> NextDanceAnimeName() const;
    float NextDanceTimeScale() const;
    float NextDanceChangeTempo() const;
    // Removes the front step; nothing on an empty queue.
    void SetNextDance();

    // The file formats, for the reads and for tools: the samples of a lip text, the steps of a dance text (the
    // address only names the file in the log lines).
    static std::vector<std::int32_t> ParseLip(std::string_view text);
    static std::vector<Dance> ParseDance(std::string_view text, std::string_view address);

private:
    struct State {
        std::optional<std::vector<std::int32_t>> mouthLv;
        std::deque<Dance> dances;
        int lipReads = 0;  // the latest lip read
        int danceReads = 0;  // the latest dance read
    };
    static Tasks::Task<bool> ReadLip(std::shared_ptr<State> state, std::string csvFilePath);
    static Tasks::Task<bool> ReadDance(std::shared_ptr<State> state, std::string csvFilePath);

    std::shared_ptr<State> _state;
};
