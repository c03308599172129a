#pragma once
// The sound tests' fixture: a headless engine with the sound template, the decrypter key setting of the
// repository, fresh sound services, and helpers that write cue sheets and run tasks to their end; and the sound
// host of the download tests, a real HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundServices.h"
#include "platform/audio/CueBank.h"
#include "platform/tasks/Task.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HttpTestServer.h"

class SoundTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SoundServices::Reset();
        SoundSettings::RegisterLoader((std::filesystem::path(CLIENT_SOURCE_DIR) / "content/settings/sound.key").string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        SoundServices::Reset();
    }

    static constexpr const char* Key = "80617294058172639";

    std::filesystem::path Streaming() const { return Temp().Path() / "streaming"; }
    std::filesystem::path External() const { return Temp().Path() / "persistent" / "ExternalSounds"; }

    // Writes an enciphered sheet into the shipped or the downloaded sound folder.
    void WriteSheet(const std::string& name, const std::vector<std::pair<std::string, std::int64_t>>& cues, bool awb) {
        const auto folder = SoundConst::IsInternalCueSheet(name) ? Streaming() / "Sounds" : External();
        std::vector<Audio::BankCue> bankCues;
        for (const auto& [cue, length] : cues) bankCues.push_back({cue, length, awb, {1, 2, 3, 4}});
        Audio::WriteBankFiles(folder / (name + ".acb"), awb ? folder / (name + ".awb") : std::filesystem::path(),
                              bankCues, 44100, Key);
    }

    // Steps frames (giving workers and sockets time) until the task ends; its result.
    template <class T>
    T Await(Tasks::Task<T> task, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_TRUE(task.IsCompleted());
        if constexpr (std::is_void_v<T>) {
            task.GetResult();
        } else {
            return T(task.GetResult());
        }
    }
};

// Test stand-ins of the app's records.
class MemoryHashStore final : public ISoundHashStore {
public:
    std::optional<std::string> value;
    bool Exists() const override { return value.has_value(); }
    std::string Load() const override { return value.value_or(""); }
    void Save(const std::string& hash) override { value = hash; }
    void Delete() override { value.reset(); }
};

class TestPlayRecord final : public ISoundPlayRecord {
public:
    int downloading = 0;
    std::map<int, bool> entries;
    int resets = 0;
    int DownloadingSongId() const override { return downloading; }
    bool IsEntrySong(int id) const override {
        auto it = entries.find(id);
        return it != entries.end() && it->second;
    }
    void ResetSongPlayData() override {
        ++resets;
        entries = {{60001, true}};
    }
};

class TestSongTable final : public ISoundSongTable {
public:
    std::vector<SoundSongRow> rows;
    std::vector<SoundSongRow> SongList() const override { return rows; }
    std::optional<SoundSongRow> GetById(int id) const override {
        for (const auto& r : rows)
            if (r.Id == id) return r;
        return std::nullopt;
    }
};

// A sound host on 127.0.0.1: answers "/ExternalSounds/<path>" with the content served for the path (404 for any
// other) and counts each path's requests. One path can be sent slowly instead, whatever is served for it: 1 MiB
// in 32 KiB pieces, 4 ms apart, so a download's progress can be watched. Safe to change while it runs.
class SoundFileHost {
public:
    static constexpr std::size_t SlowSize = 1 << 20;

    SoundFileHost() {
        _http.Server().Get(R"(/ExternalSounds/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            std::lock_guard lock(_mutex);
            ++_hits[path];
            if (path == _slow) {
                res.set_content_provider(SlowSize, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(4));
                    std::string chunk(std::min<size_t>(32 << 10, SlowSize - offset), 'w');
                    sink.write(chunk.data(), chunk.size());
                    return true;
                });
                return;
            }
            auto it = _files.find(path);
            if (it == _files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        _http.Start();
    }
    ~SoundFileHost() { _http.Stop(); }
    SoundFileHost(const SoundFileHost&) = delete;
    SoundFileHost& operator=(const SoundFileHost&) = delete;

    void Serve(const std::string& path, const std::string& content) {
        std::lock_guard lock(_mutex);
        _files[path] = content;
    }
    void Unserve(const std::string& path) {
        std::lock_guard lock(_mutex);
        _files.erase(path);
    }
    // The path sent slowly from now on; empty for none.
    void SendSlowly(const std::string& path) {
        std::lock_guard lock(_mutex);
        _slow = path;
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(_mutex);
        return _hits[path];
    }
    // Every request the server took, of any path.
    int Requests() const { return _http.Hits(); }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const { return _http.BaseUrl(); }
    // The sound services fetch their files from this host.
    void UseAsAssetHost() const {
        const std::string host = BaseUrl();
        SoundServices::Current().AssetBundleHostname = [host] { return Sys::NullableString(host); };
    }

private:
    std::mutex _mutex;
    std::map<std::string, std::string> _files;
    std::map<std::string, int> _hits;
    std::string _slow;
    TestSupport::HttpTestServer _http;  // last: it stops before the files it serves go
};
