#pragma once
// The download plan that the title screen, the home screen's download prompt and the download screen share (a
// singleton without a template): the labels, the bytes still to download for them, whether asset bundles and
// sound files are needed, and the scene the caller goes to afterwards. It also writes a byte count as the size
// text of the prompts.

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/scenes/SceneConst.h"
#include "framework/Singleton.h"

class DownloadSceneParameters final : public Orvane::Singleton<DownloadSceneParameters> {
public:
    static inline const float Radix = 2;
    static inline const float ByteToKbIndex = 10;
    static inline const float ByteToMbIndex = 20;
    static inline const float ByteToGbIndex = 30;
    static inline const std::int32_t Digits = 1;

    // The size first (GetDownloadByte), then the labels, IsNeedAssetBundle (size above 0), IsNeedSound and the
    // next scene.
    void Setup(bool isNeedSound, const std::vector<std::string>& labelList, SceneConst::Scene nextScene);
    // The bytes still to download for the labels (0 when the size query cannot answer at once); kept in
    // DownloadByte and logged as "DownloadByte::" + the number.
    std::int64_t GetDownloadByte(const std::vector<std::string>& labelList);
    // "512Byte", "1.5KB", "34MB", "1GB": the count in the largest unit it reaches, rounded to Digits decimal
    // places with halves to the even digit, in the shortest form (no trailing zero), '.' as decimal point.
    static std::string GetDownloadSizeString(std::int64_t targetByte);

    bool IsNeedAssetBundle = false;
    bool IsNeedSound = false;
    std::vector<std::string> LabelList;
    SceneConst::Scene NextScene = SceneConst::Scene::Home;  // for the caller; the download does not read it
    std::int64_t DownloadByte = 0;
};
