#pragma once
// Cue banks: the sound files the players play. A cue sheet is a bank file (".acb": the cue list, with the
// audio data of its short cues) and an optional stream file (".awb": the audio data of its streamed cues).
// The byte layout is in docs/audio.md. Audio data are signed 16-bit little-endian mono PCM at the bank's rate;
// an enciphered bank keeps them as AES-128-CTR ciphertext under a key derived from the decrypter key.
//
// Loading checks every count, length and range against the file sizes before it allocates or reads; a bad or
// foreign file raises Sys::InvalidDataException, a missing one Sys::FileNotFoundException.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Audio {

struct CueEntry {
    std::string name;
    std::int64_t lengthMs = 0;
    bool streamed = false;     // data in the stream file, else in the bank file
    std::uint64_t offset = 0;  // within the data area of its file
    std::uint64_t size = 0;
};

class CueBank {
public:
    static constexpr std::uint32_t MaxCues = 4096;
    static constexpr std::uint64_t MaxBankBytes = 64ull << 20;

    // Reads the bank file whole; the stream file (empty path: none) is only checked for its header and size.
    static std::shared_ptr<const CueBank> Load(const std::filesystem::path& acbFile,
                                               const std::filesystem::path& awbFile);
    // The same from the bank's bytes; awbSize is the stream file's size (none: no stream file).
    static std::shared_ptr<const CueBank> Parse(std::span<const std::uint8_t> acb,
                                                std::optional<std::uint64_t> awbSize,
                                                std::filesystem::path awbFile = {});

    const std::vector<CueEntry>& Cues() const { return _cues; }
    const CueEntry* Find(std::string_view name) const;
    std::vector<std::string> CueNames() const;
    int SampleRate() const { return _sampleRate; }
    bool Enciphered() const { return _enciphered; }
    // Whether the decrypter key opens this bank (always true for a plain bank).
    bool AcceptsKey(std::string_view key) const;

    // The plain audio data of a cue. An enciphered bank needs its key: a missing or wrong key raises
    // Sys::CryptographicException.
    std::vector<std::uint8_t> ReadWaveData(const CueEntry& cue, std::string_view key) const;

private:
    std::vector<CueEntry> _cues;
    std::vector<std::uint8_t> _inline;  // the bank's data area
    std::filesystem::path _awbFile;
    int _sampleRate = 0;
    bool _enciphered = false;
    std::uint8_t _iv[16] = {};
    std::uint8_t _keyCheck[8] = {};
};

// Building banks (tools and tests).
struct BankCue {
    std::string name;
    std::int64_t lengthMs = 0;
    bool streamed = false;
    std::vector<std::uint8_t> data;
};
struct BankFiles {
    std::vector<std::uint8_t> acb;
    std::vector<std::uint8_t> awb;  // empty when no cue is streamed
};
// With a non-empty key the audio data are enciphered with a fresh random IV.
BankFiles WriteBank(const std::vector<BankCue>& cues, int sampleRate, std::string_view key = {});
void WriteBankFiles(const std::filesystem::path& acbFile, const std::filesystem::path& awbFile,
                    const std::vector<BankCue>& cues, int sampleRate, std::string_view key = {});

}  // namespace Audio
