// libFuzzer target: cue bank files, with or without a stream file, and the audio data of every cue (deciphered
// with the fuzz key when the bank is enciphered and opens with it). A refusal (Sys::InvalidDataException, a
// wrong key's Sys::CryptographicException) is expected; a crash, a sanitizer report or a hang is a fault.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzInputs.h"
#include "platform/audio/CueBank.h"
#include "platform/core/Exception.h"

namespace {

// A stream file of 4 KiB of data, made once.
const std::filesystem::path& StreamFile() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / ("client-fuzz-cues-" + std::to_string(::getpid()) + ".awb");
        std::ofstream out(p, std::ios::binary);
        out << "CUEW" << std::string(4096, '\x11');
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(StreamFile(), ec);
        });
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool streamed = (data[0] & Fuzz::CueHasStreamFile) != 0;
    const std::span<const std::uint8_t> acb(data + 1, size - 1);
    try {
        // The stream file's data area follows its 4-byte magic.
        auto bank = streamed ? Audio::CueBank::Parse(acb, std::filesystem::file_size(StreamFile()) - 4, StreamFile())
                             : Audio::CueBank::Parse(acb, std::nullopt);
        const std::string key = bank->Enciphered() ? std::string(Fuzz::CueKey) : std::string();
        for (const auto& cue : bank->Cues()) {
            try {
                auto wave = bank->ReadWaveData(cue, key);
                if (wave.size() != cue.size) __builtin_trap();
            } catch (const Sys::CryptographicException&) {
            }
        }
        (void)bank->CueNames();
    } catch (const Sys::InvalidDataException&) {
    }
    return 0;
}
