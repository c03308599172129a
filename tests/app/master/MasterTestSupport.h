#pragma once
// A master manager of its own over a master-data manager of its own, fed with archives built by the table tool
// and stored where the loader looks first, so every load goes the real road (decrypt, hash, unzip, verify).
#include <gtest/gtest.h>

#include <string>

#include "app/master/MasterManager.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace MasterTest {

using namespace MasterDataTest;

// One table from JSON rows: {"list":[...]} written in ascending id.
inline MasterTool::TableFile Table(std::string_view fileName, std::string_view json) {
    return {std::string(fileName),
            MasterTool::BuildTable(*MasterData::FindTableByFileName(fileName), json, fileName)};
}

inline Tables Replace(Tables tables, MasterTool::TableFile table) {
    tables = Without(std::move(tables), table.FileName);
    tables.push_back(std::move(table));
    return tables;
}

class MasterFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        ScopedMasterSettings::Apply();
        _savedLanguage = MasterTextLanguage();
        MasterTextLanguage() = [this] { return _language; };
    }
    void TearDown() override {
        MasterTextLanguage() = _savedLanguage;
        TestSupport::EngineTest::TearDown();
    }

    // Stores the archive of `tables` (default pass phrase) and runs the remote initialisation.
    bool LoadRemote(const Tables& tables) {
        WriteFile(_data.FilePath(), Archive(tables, ""));
        return RunRemote();
    }
    bool RunRemote() {
        auto task = _masters.InitializeAsync();
        Pump(task);
        return task.GetResult();
    }
    bool LoadLocal() {
        WriteFile(Orvane::MasterDataManager::StreamingMasterDataDirectory() + "/local_texts",
                  MasterTool::BuildLocalMaster(SampleSource("shipped/local_texts.json")));
        auto task = _masters.InitializeLocalAsync();
        Pump(task);
        return task.GetResult();
    }
    // Makes the next remote load fail: a stored file that is no archive and no download hook.
    void BreakArchive() { WriteFile(_data.FilePath(), Bytes(100, 0x11)); }

    int _language = 1;
    ScopedMasterSettings _settings;
    Orvane::MasterDataManager _data;
    MasterManager _masters{_data};

private:
    std::function<int()> _savedLanguage;
};

}  // namespace MasterTest
