/*
 * Works out what a download involves, keeps the plan in shared fields and turns byte counts into
 * short size texts. Setup gets its size through GetDownloadByte, which overwrites DownloadByte on
 * each call, so a later size query alone changes the count but not LabelList or IsNeedAssetBundle.
 */
#include "app/common/scenes/DownloadSceneParameters.h"

#include <cmath>

#include "framework-addressables/AddressablesUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/NumberFormat.h"

void DownloadSceneParameters::Setup(bool isNeedSound, const std::vector<std::string>& labelList,
                                    SceneConst::Scene nextScene) {
    const std::int64_t size = GetDownloadByte(labelList);
    LabelList = labelList;
    IsNeedAssetBundle = size > 0;
    IsNeedSound = isNeedSound;
    NextScene = nextScene;
}

std::int64_t DownloadSceneParameters::GetDownloadByte(const std::vector<std::string>& labelList) {
    DownloadByte = Orvane::AddressableAssets::AddressablesUtility::CalculateDownloadSize(labelList);
    Sys::Debug::Log("DownloadByte::" + std::to_string(DownloadByte));
    return DownloadByte;
}

std::string DownloadSceneParameters::GetDownloadSizeString(std::int64_t targetByte) {
    const double bytes = static_cast<double>(targetByte);
    const struct {
        float index;
        const char* unit;
    } units[] = {{ByteToGbIndex, "GB"}, {ByteToMbIndex, "MB"}, {ByteToKbIndex, "KB"}};
    // Units run from largest to smallest and the first scale reached wins: 1536 is below 2^30 and
    // 2^20 but not 2^10, so it becomes 1.5KB.
    for (const auto& u : units) {
        const double scale = std::pow(static_cast<double>(Radix), static_cast<double>(u.index));
        if (bytes < scale) continue;
        // Rounded to Digits places, halves to the even digit (the default rounding mode).
        const double shift = std::pow(10.0, Digits);
        // Rounding comes after the unit is chosen, so 1048575, one byte short of a megabyte, reads
        // 1024KB.
        const double rounded = std::nearbyint(bytes / scale * shift) / shift;
        return Sys::ToString(rounded) + u.unit;
    }
    // Counts below 1024, zero and negatives included, keep their whole number.
    return std::to_string(targetByte) + "Byte";
}
