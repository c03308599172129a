/*
 * Supplies the sound code with its fixed tables, folder paths, name checks and the key read from a
 * settings file. RegisterLoader only installs a reader, and the file is opened when that reader
 * runs, so it has to be registered before SoundManagerVersion can find a key. The tables are
 * function-local statics, built on the first call and then shared by reference.
 */
#include "app/common/sound/SoundConst.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/Text.h"
#include "platform/engine/Application.h"

void SoundSettings::RegisterLoader(std::string filePath) {
    // The path is captured by value because the lambda outlives this call.
    Engine::Resources::RegisterAsset(ResourcePath, [filePath]() -> std::shared_ptr<Engine::Asset> {
        std::ifstream in(filePath, std::ios::binary);
        std::string line;
        // A file that cannot be opened leaves line empty and takes the error path below. Trailing
        // carriage returns, spaces and tabs are stripped next, so Windows line ends give the same
        // key; leading blanks stay.
        if (in) std::getline(in, line);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty()) {
            Sys::Debug::LogError("Sound settings missing or empty: " + filePath);
            return nullptr;
        }
        auto settings = std::make_shared<SoundSettings>();
        settings->DecrypterKey = line;
        return settings;
    });
}

std::string SoundConst::SoundManagerVersion() {
    auto settings = Engine::Resources::Load<SoundSettings>(SoundSettings::ResourcePath);
    return settings ? settings->DecrypterKey : std::string();
}

const std::array<CueSheetInfo, 7>& SoundConst::CueSheetInfos() {
    // The flag tells InitCuSheets whether to request an .awb file beside the .acb, and the order
    // here is its loading order.
    static const std::array<CueSheetInfo, 7> infos{{
        {"CS_Bgm_internal", true},
        {"CS_Bgm", true},
        {"CS_Jingle_internal", true},
        {"CS_SE_internal", false},
        {"CS_SE_Common", false},
        {"CS_Voice_internal", true},
        {"CS_Voice_Common", true},
    }};
    return infos;
}

const std::array<std::string_view, 76>& SoundConst::TblInternalCueName() {
    // The 76 strings form 38 rows: row r has its sheet at 2r and its cue at 2r + 1, so entries
    // must be added in pairs and the size raised by two.
    static const std::array<std::string_view, 76> table{
        "CS_Bgm_internal", "BGM001", "CS_Bgm_internal", "BGM005",
        "CS_SE_internal", "SE_cancel001", "CS_SE_internal", "SE_ok001", "CS_SE_internal", "SE_ok002",
        "CS_SE_internal", "SE_tap001", "CS_SE_internal", "SE_tap002", "CS_SE_internal", "SE001",
        "CS_SE_internal", "SE008", "CS_SE_internal", "SE017", "CS_SE_internal", "SE020",
        "CS_SE_internal", "SE037",
        "CS_Voice_internal", "001_skill_Activate", "CS_Voice_internal", "001_System",
        "CS_Voice_internal", "001_Title_call_A", "CS_Voice_internal", "001_Title_call_B",
        "CS_Voice_internal", "002_skill_Activate", "CS_Voice_internal", "003_skill_Activate",
        "CS_Voice_internal", "007_System", "CS_Voice_internal", "008_System",
        "CS_Voice_internal", "Story_01_001", "CS_Voice_internal", "Story_01_002_A",
        "CS_Voice_internal", "Story_01_002_B", "CS_Voice_internal", "Story_01_003_A",
        "CS_Voice_internal", "Story_01_003_B", "CS_Voice_internal", "Story_01_004",
        "CS_Voice_internal", "Story_01_005", "CS_Voice_internal", "Story_01_006",
        "CS_Voice_internal", "Story_01_007_B", "CS_Voice_internal", "Story_01_008_B",
        "CS_Voice_internal", "Story_01_009_A", "CS_Voice_internal", "Story_01_009_B",
        "CS_Voice_internal", "Story_01_010_B", "CS_Voice_internal", "Story_01_011",
        "CS_Voice_internal", "Story_01_012", "CS_Voice_internal", "Story_01_013_B",
        "CS_Voice_internal", "Story_01_014", "CS_Voice_internal", "Story_01_015_B",
    };
    return table;
}

namespace {
std::string JoinFolder(const std::string& base, std::string_view folder) {
    // The folder must be relative, since joining an absolute one would drop the base. Its trailing
    // slash survives, so a file name can be appended directly.
    std::string joined = (std::filesystem::path(base) / std::string(folder)).string();
    return Sys::Replace(joined, "\\", "/");
}
}  // namespace

std::string SoundConst::GetLocalInstallPath() {
    return JoinFolder(Engine::Application::PersistentDataPath(), PathExternal);
}

std::string SoundConst::GetInternalPath() { return JoinFolder(Engine::Application::StreamingAssetsPath(), PathInternal); }

bool SoundConst::IsInternalCueSheet(std::string_view name) {
    // CS_Song001 counts as internal although CueSheetInfos does not list it; AddCueSheet picks the
    // folder by this answer.
    return name == "CS_Bgm_internal" || name == "CS_Jingle_internal" || name == "CS_SE_internal" ||
           name == "CS_Voice_internal" || name == "CS_Song001";
}

float SoundConst::TimeToSec(float minutes, float seconds, float milliseconds) {
    // For example, 1 minute, 30 seconds and 500 milliseconds give 60 + 30 + 0.5 = 90.5.
    return minutes * 60.0f + seconds + milliseconds * 0.001f;
}

bool SoundConst::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // Whole segments are compared, so "a/../b" fails on its second segment while "a..b" passes.
    for (const std::string& segment : Sys::Split(path, '/'))
        if (segment.empty() || segment == "." || segment == "..") return false;
    return true;
}
