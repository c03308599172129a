#pragma once
// The sound service's constants: the decrypter key setting, the two sound folders, the cue sheets registered
// for the whole run, the cues shipped with the app and their sheets, and the named cues the screens share.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

class CueSheetInfo {
public:
    std::string CueSheetName;
    bool HasAwb = false;
};

// The sound settings resource "SoundSettings": the audio decrypter key, the first line of a text file.
class SoundSettings : public Engine::Asset {
public:
    static constexpr const char* ResourcePath = "SoundSettings";
    std::string DecrypterKey;
    // Makes the resource read the file at filePath (in the repository: content/settings/sound.key). A missing
    // or empty file yields no resource (logged).
    static void RegisterLoader(std::string filePath);
};

class SoundConst {
public:
    // The decrypter key from the resource "SoundSettings"; empty when the setting is missing.
    static std::string SoundManagerVersion();

    static constexpr std::string_view PathInternal = "Sounds/";
    static constexpr std::string_view PathExternal = "ExternalSounds/";
    static constexpr int SongCueSheetNum = 1;
    static constexpr float BaseBpm = 120.0f;
    static constexpr int PlayModeAll = 0, PlayModeOne = 1, PlayModeShuffle = 2;
    static constexpr Engine::Color ColorModeBtnEnable = Engine::Color::FromBytes(41, 130, 231, 255);
    static constexpr Engine::Color ColorModeBtnDisable = Engine::Color::FromBytes(122, 129, 142, 255);
    static constexpr std::string_view JglCutInStart = "Jin_cutin001";
    static constexpr std::string_view JglCutInWin = "Jin_cutin002";
    static constexpr std::string_view JglCutInLose = "Jin_cutin003";
    static constexpr std::string_view SeGacha1 = "SE_gacha_single";
    static constexpr std::string_view SeGacha10 = "SE_gacha_ten";
    static constexpr float TimeGachaVoice = 4.2f;
    static constexpr std::string_view SeGachaVoiceA = "001_gacha_Directing_A";
    static constexpr std::string_view SeGachaVoiceB = "001_gacha_Directing_B";
    static constexpr std::string_view SeTap = "SE_tap002";
    static constexpr std::string_view SeHeart = "SE_tap001";
    static constexpr std::string_view SeOk01 = "SE_ok001";
    static constexpr std::string_view SeOk02 = "SE_ok002";
    static constexpr std::string_view SeCancel01 = "SE_cancel001";

    static const std::array<CueSheetInfo, 7>& CueSheetInfos();
    // Row-major pairs (sheet name, cue name); the element count is 2 × the row count.
    static const std::array<std::string_view, 76>& TblInternalCueName();

    // Persistent-data folder + "/ExternalSounds/", with "/" separators only.
    static std::string GetLocalInstallPath();
    // Streaming-assets folder + "/Sounds/", the same way.
    static std::string GetInternalPath();
    // Ordinal; a null name is not internal.
    static bool IsInternalCueSheet(std::string_view cueSheetName);
    static bool IsInternalCueSheet(const std::string* cueSheetName) { return cueSheetName && IsInternalCueSheet(*cueSheetName); }
    static float TimeToSec(float minutes, float seconds, float milliseconds);

    // Whether a name from outside (a catalog path, a cue-sheet name) is a plain relative path: "/"-separated
    // segments, none empty, "." or "..", no leading "/", no "\", ":" or control characters.
    static bool IsSafeRelativePath(std::string_view path);
};
