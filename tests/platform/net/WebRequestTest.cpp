#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/EngineFixture.h"
#include "tests/support/HttpTestServer.h"

using Net::Result;
using Net::WebRequest;

class WebRequestTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& s = _server.Server();
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("X-Name"), "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(1 << 20, 'x'), "application/octet-stream"); });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Announces more bytes than it sends, then closes the connection.
            res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                std::string part(1000, 'y');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        _server.Start();
    }

    void Run(const std::shared_ptr<WebRequest>& r) {
        if (!r->IsDone()) r->Send();
        for (int i = 0; i < 5000 && !r->IsDone(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(r->IsDone()) << r->Url();
    }

    TestSupport::HttpTestServer _server;
};

TEST_F(WebRequestTest, GetKeepsTheBodyAndSendsHeaders) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/hello");
    r->SetRequestHeader("X-Name", "heroine");
    Run(r);
    EXPECT_EQ(r->GetResult(), Result::Success);
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_EQ(r->Text(), "hello heroine");
    EXPECT_EQ(r->GetResponseHeader("Content-Type"), "text/plain");
}

TEST_F(WebRequestTest, PostSendsTheBodyWithItsContentType) {
    std::string body = "{\"a\":1}";
    auto r = WebRequest::Post(_server.BaseUrl() + "/echo", std::vector<std::uint8_t>(body.begin(), body.end()));
    Run(r);
    EXPECT_EQ(r->Text(), "{\"a\":1}|application/json");
}

TEST_F(WebRequestTest, FailuresAreToldApartByKind) {
    auto missing = WebRequest::Get(_server.BaseUrl() + "/missing");
    Run(missing);
    EXPECT_EQ(missing->GetResult(), Result::ProtocolError);
    EXPECT_EQ(missing->ResponseCode(), 404);

    auto refused = WebRequest::Get("http://127.0.0.1:1/nothing");
    Run(refused);
    EXPECT_EQ(refused->GetResult(), Result::ConnectionError);

    auto slow = WebRequest::Get(_server.BaseUrl() + "/slow");
    slow->SetTimeoutSeconds(1);
    Run(slow);
    EXPECT_EQ(slow->GetResult(), Result::ConnectionError);

    auto other = WebRequest::Get("file:///etc/passwd");  // only http and https are spoken
    Run(other);
    EXPECT_EQ(other->GetResult(), Result::ConnectionError);
}

TEST_F(WebRequestTest, FileDownloadsKeepCompleteFilesOnlyAndReportProgress) {
    auto path = Temp().Path() / "deep" / "folder" / "big.bin";
    auto r = WebRequest::Get(_server.BaseUrl() + "/big");
    r->DownloadToFile(path);
    Run(r);
    EXPECT_EQ(r->GetResult(), Result::Success);
    EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);
    EXPECT_FLOAT_EQ(r->DownloadProgress(), 1.0f);
    EXPECT_TRUE(r->Data().empty());

    auto cutPath = Temp().Path() / "cut.bin";
    auto cut = WebRequest::Get(_server.BaseUrl() + "/cut");
    cut->DownloadToFile(cutPath);
    Run(cut);
    EXPECT_EQ(cut->GetResult(), Result::ConnectionError);
    EXPECT_FALSE(std::filesystem::exists(cutPath));  // deleted on abort

    auto blocked = WebRequest::Get(_server.BaseUrl() + "/hello");
    std::filesystem::create_directories(Temp().Path() / "adir");
    blocked->DownloadToFile(Temp().Path() / "adir");  // a folder cannot be written as a file
    Run(blocked);
    EXPECT_EQ(blocked->GetResult(), Result::DataProcessingError);
}

TEST_F(WebRequestTest, AnAwaitingTaskResumesWhenTheTransferEnds) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/hello");
    Tasks::Task<void> t = Net::SendAsync(r);
    for (int i = 0; i < 5000 && !t.IsCompleted(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(r->GetResult(), Result::Success);
}

TEST_F(WebRequestTest, HeaderInjectionIsRefused) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/hello");
    EXPECT_THROW(r->SetRequestHeader("X-Name", "a\r\nX-Evil: 1"), Sys::ArgumentException);
}
