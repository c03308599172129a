// libFuzzer target: the local save records. The first byte picks a record and whether the rest is its whole file
// (put in place of the record's file, then read by the records' own load, which keeps damaged files aside) or
// the JSON payload of its codec. A refusal of the codec (a format error) is expected; a crash, a sanitizer report,
// a hang or a load that raises is a fault.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/common/state/LocalSaveData.h"
#include "framework/SaveUtility.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzInputs.h"
#include "platform/core/Exception.h"

namespace fs = std::filesystem;

namespace {

std::string_view KeyOf(Fuzz::RecordMode mode) {
    switch (mode) {
        case Fuzz::RecordMode::UserFile: return LocalSaveData::SaveKeyUser;
        case Fuzz::RecordMode::OptionFile: return LocalSaveData::SaveKeyOption;
        default: return LocalSaveData::SaveKeyPlay;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::BootEngine();
    if (size == 0) return 0;
    const auto mode = static_cast<Fuzz::RecordMode>(data[0] % Fuzz::RecordModes);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (mode) {
            case Fuzz::RecordMode::UserJson: (void)Orvane::SaveCodec<LocalUserClass>::Read(rest); return 0;
            case Fuzz::RecordMode::OptionJson: (void)Orvane::SaveCodec<LocalOptionSettings>::Read(rest); return 0;
            case Fuzz::RecordMode::PlayJson: (void)Orvane::SaveCodec<LocalPlayData>::Read(rest); return 0;
            default: break;
        }
    } catch (const Sys::FormatException&) {
        return 0;
    }

    const fs::path persistent = Engine::Application::PersistentDataPath();
    std::error_code ec;
    fs::remove_all(persistent, ec);
    fs::create_directories(Orvane::SaveUtility::SavePath());
    std::ofstream(Orvane::SaveUtility::GetEncryptSavePath(KeyOf(mode)), std::ios::binary).write(rest.data(), static_cast<std::streamsize>(rest.size()));

    LocalSaveData records;
    records.Load();  // damage is kept aside and logged, never raised
    (void)records.ExistsUser();
    (void)records.LocalPlayData().IsEntrySong(60001);
    return 0;
}
