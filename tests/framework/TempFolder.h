#pragma once
// A fresh folder for one test, removed afterwards. Under CLIENT_TEST_TMP when set, else the system's temp folder.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace FrameworkTest {

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("CLIENT_TEST_TMP");
        std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::random_device rd;
        _path = root / ("framework_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace FrameworkTest
