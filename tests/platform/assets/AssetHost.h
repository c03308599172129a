/*
 * Serves bundles from memory over HTTP and builds the matching catalog texts and image headers. A
 * test puts contents on the host, passes the same contents to the catalog builder, which derives
 * size and hash from them, and then pumps the tasks of the code under test. Requests are answered
 * on server threads, so the maps of files, cut-off marks and hits are used only under one mutex.
 */
#pragma once
// Test helpers of the asset tests: a real asset host on 127.0.0.1 serving files from memory (with a cut-off
// mode), PNG headers, catalog texts, and a pump that runs frames until a task completes.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/crypto/Hash.h"
#include "platform/tasks/Task.h"
#include "platform/engine/PlayerLoop.h"
#include "tests/support/HttpTestServer.h"

namespace AssetTest {

class AssetHost {
public:
    AssetHost() {
        _server.Server().Get("/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            std::string path = "/" + req.matches[1].str();
            // Counted before the file is looked up, so requests that end in a 404 or a cut-off
            // count as hits too.
            ++_hits[path];
            auto it = _files.find(path);
            if (it == _files.end()) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            if (_cut.count(path)) {
                // Announces the whole file, sends part of it, then drops the connection.
                std::string part = it->second.substr(0, it->second.size() / 2);
                // The provider captures its half by copy because it runs after the handler has
                // returned and released the lock. For 45 bytes it sends 22 at offset 0; the next
                // call comes with offset 22 and returns false, which ends the response short of
                // its announced length.
                res.set_content_provider(it->second.size(), "application/octet-stream",
                                         [part](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) return false;
                                             sink.write(part.data(), part.size());
                                             return true;
                                         });
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        _server.Start();
    }
    // Also clears the cut-off mark, so CutOff must be called after Put. The hit count is kept.
    void Put(const std::string& path, std::string content) {
        std::lock_guard lock(_mutex);
        _files[path] = std::move(content);
        _cut.erase(path);
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(_mutex);
        _files.erase(path);
    }
    // The mark holds for every request to the path until the next Put; it is not used up by one.
    void CutOff(const std::string& path) {
        std::lock_guard lock(_mutex);
        _cut[path] = true;
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(_mutex);
        // A path never requested gets a fresh entry of 0, which is why this method cannot be
        // const.
        return _hits[path];
    }
    int TotalHits() {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (auto& [p, h] : _hits) n += h;
        return n;
    }
    std::string BaseUrl() const { return _server.BaseUrl(); }

private:
    TestSupport::HttpTestServer _server;
    std::mutex _mutex;
    std::map<std::string, std::string> _files;
    std::map<std::string, bool> _cut;
    std::map<std::string, int> _hits;
};

// A PNG signature and IHDR chunk of the given size, then IEND (enough for the size reader).
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends the number with its highest byte first, as PNG stores it: 64 becomes 00 00 00 40.
    auto be = [&s](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    // The IHDR data length: 4 bytes of width, 4 of height and the 5 added below.
    be(13);
    s += "IHDR";
    be(width);
    be(height);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    // A zero stands where the checksum belongs, so this suits only readers that do not verify it.
    // The next zero is the length of the empty IEND chunk. The result is 45 bytes for any
    // dimensions.
    be(0);
    be(0);
    s += "IEND";
    be(0);
    return s;
}

// The content goes into the catalog only as its size and hash; the test has to put the same bytes
// on the host itself.
struct BundleSpec {
    std::string name, file, content;
};
struct AssetSpec {
    std::string address, type, bundle;
    std::vector<std::string> dependencies, labels;
};

// Nothing is escaped, so names, paths and labels must be free of quotes, backslashes and control
// characters.
inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }
inline std::string List(const std::vector<std::string>& items) {
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += ",";
        s += Quote(items[i]);
    }
    return s + "]";
}

// Writes a catalog of version 1, with bundles and assets in the order given; tests rely on that
// order when they compare loaded assets.
inline std::string CatalogText(const std::vector<BundleSpec>& bundles, const std::vector<AssetSpec>& assets) {
    std::string s = R"({"version":1,"bundles":[)";
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        const auto& b = bundles[i];
        s += (i ? "," : "");
        s += R"({"name":)" + Quote(b.name) + R"(,"file":)" + Quote(b.file) + R"(,"size":)" +
             std::to_string(b.content.size()) + R"(,"hash":)" + Quote(Crypto::Sha256Hex(std::string_view(b.content))) + "}";
    }
    s += R"(],"assets":[)";
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const auto& a = assets[i];
        s += (i ? "," : "");
        s += R"({"address":)" + Quote(a.address) + R"(,"type":)" + Quote(a.type) + R"(,"bundle":)" + Quote(a.bundle) +
             R"(,"dependencies":)" + List(a.dependencies) + R"(,"labels":)" + List(a.labels) + "}";
    }
    return s + "]}";
}

// Runs frames (giving the server thread time) until the task completes; its result (or its error).
template <class T>
decltype(auto) Pump(const Tasks::Task<T>& task, int maxFrames = 4000) {
    // The frame limit bounds the wait: 4000 rounds sleep for at least 1.2 seconds in total. The
    // second check skips the sleep when the frame just run has completed the task.
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
        Engine::PlayerLoop::RunFrames(1);
        if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return task.GetResult();
}

}  // namespace AssetTest
