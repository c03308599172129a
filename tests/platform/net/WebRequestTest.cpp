/*
 * Tests HTTP transfers end to end against two local servers. The fixture registers the routes and
 * starts both servers; a test typically builds a request, lets Run step the engine until the
 * transfer is done, and then reads the result, body and headers. The second server listens on
 * another port, so a redirect to it leaves the origin, and it records each request that lands
 * there. Handlers run on server threads, which is why the state they share with the tests is
 * atomic or behind a mutex. The last test checks the redirect rule alone, without a server.
 */
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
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
        // The body shows whether X-Name arrived: without that header it is "hello " with the
        // trailing space.
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("X-Name"), "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // The whole body of 1048576 bytes is set at once, so its length is announced in the
        // headers.
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(1 << 20, 'x'), "application/octet-stream"); });
        // The delay lies above the one-second time-out that some tests set, so the same route
        // serves both as a time-out and as a slow success.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Announces more bytes than it sends, then closes the connection.
            res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call sends 1000 bytes; the next one comes with a non-zero offset and
                // returns false, which ends the answer 99000 bytes short.
                if (offset > 0) return false;
                std::string part(1000, 'y');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        // Returns body and content type joined by a bar, so one comparison checks both.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Announces 10000 bytes, sends 100, then keeps the connection open without a word.
            res.set_content_provider(10000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    std::string part(100, 's');
                    sink.write(part.data(), part.size());
                    return true;
                }
                // Waits in slices of 10 ms, for 10 s at most, so that setting _release ends the
                // handler soon after the test is over.
                for (int i = 0; i < 1000 && !_release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return false;
            });
        });
        s.Get("/unannounced", [](const httplib::Request&, httplib::Response& res) {
            // 1 MiB in chunks, without a length.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // Sixteen pieces of 65536 bytes make up the 1 MiB; done() then ends the chunked
                // body properly, so the client sees a complete answer.
                if (offset >= (1u << 20)) {
                    sink.done();
                    return true;
                }
                std::string part(1 << 16, 'u');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        s.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
            // set_header adds a line rather than replacing one, so X-Twice really goes out twice.
            res.set_header("X-Twice", "first");
            res.set_header("X-Twice", "second");
            // Blanks around a header value are padding in HTTP and not part of the value.
            res.set_header("X-Spaced", "  padded value  ");
            res.set_content("h", "text/plain");
        });
        // Redirects: within this server, and to a second one on another port.
        s.Get("/to-local", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello", 302); });
        // The other server's address is read when a request comes in, and by then SetUp has
        // started both servers.
        s.Get("/to-other", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(_other.BaseUrl() + "/landing", 302);
        });
        s.Post("/to-other", [this](const httplib::Request& req, httplib::Response& res) {
            // The client chooses the status through X-Status: "307" gives a 307, anything else or
            // no header gives a 302.
            res.set_redirect(_other.BaseUrl() + "/landing", req.get_header_value("X-Status") == "307" ? 307 : 302);
        });
        // Redirects to itself, so a client that follows it never reaches a final answer.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
        // One handler serves both methods and names the method in the body, so a test can see
        // whether a redirect kept the POST or turned it into a GET. The lock is needed because
        // Landed reads the list from the test's thread.
        auto land = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_landedMutex);
            _landed.push_back(req);
            res.set_content("landed " + req.method + " " + req.body, "text/plain");
        };
        _other.Server().Get("/landing", land);
        _other.Server().Post("/landing", land);
        _server.Start();
        _other.Start();
    }
    void TearDown() override {
        // Set before the base class tears down, so a /stall handler that is still waiting can
        // leave its loop.
        _release = true;
        EngineTest::TearDown();
    }

    // Sends the request unless it is already done, then steps the engine on the test's own thread
    // until it ends. The 5000 pauses of 0.5 ms allow at least 2.5 s, which covers the 1.5 s of
    // /slow; a route with a longer delay would need more rounds. A failed assertion here returns
    // from Run only, and the calling test goes on.
    void Run(const std::shared_ptr<WebRequest>& r) {
        if (!r->IsDone()) r->Send();
        for (int i = 0; i < 5000 && !r->IsDone(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(r->IsDone()) << r->Url();
    }

    // Returns a copy made under the lock, so the caller can walk it without holding the mutex.
    std::vector<httplib::Request> Landed() {
        std::lock_guard lock(_landedMutex);
        return _landed;
    }

    std::atomic<bool> _release{false};
    TestSupport::HttpTestServer _server;
    TestSupport::HttpTestServer _other;
    std::mutex _landedMutex;
    std::vector<httplib::Request> _landed;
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

TEST_F(WebRequestTest, ResponseHeadersAreFoundByNameInAnyCaseAndTheLastOfANameWins) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/headers");
    Run(r);
    ASSERT_EQ(r->GetResult(), Result::Success);
    EXPECT_EQ(r->GetResponseHeader("x-twice"), "second");
    EXPECT_EQ(r->GetResponseHeader("X-SPACED"), "padded value");
    // The body "h" is one byte long.
    EXPECT_EQ(r->GetResponseHeader("content-length"), "1");
    EXPECT_EQ(r->GetResponseHeader("X-Absent"), "");
    // A shortened name must not match X-Twice: the whole name is compared, not a prefix.
    EXPECT_EQ(r->GetResponseHeader("X-Twic"), "");
}

// Transfers reuse their libcurl handles: nothing of one request (method, body, headers, limits, time-outs) may
// reach the next.
TEST_F(WebRequestTest, ARequestCarriesNothingOverFromTheOneBeforeIt) {
    std::string body = "{\"a\":1}";
    auto limited = WebRequest::Post(_server.BaseUrl() + "/echo", std::vector<std::uint8_t>(body.begin(), body.end()));
    limited->SetRequestHeader("X-Name", "heroine");
    // The echoed answer is 24 bytes, 7 of body, the bar and 16 of "application/json", so a limit
    // of one byte makes this request fail for certain.
    limited->SetMaxBodyBytes(1);
    limited->SetTimeoutSeconds(1);
    // Asks for 1 GiB a second over one second, a speed that /slow could not meet if the setting
    // stayed on the handle.
    limited->SetLowSpeedLimit(1 << 30, 1);
    limited->SetFollowRedirects(false);
    Run(limited);
    EXPECT_EQ(limited->GetResult(), Result::DataProcessingError);
    // Drops the test's reference before the next request is made, so the two do not overlap.
    limited.reset();
    // 1.5 s without a byte: past the time-out and the speed limit set before, within this one's defaults.
    auto slow = WebRequest::Get(_server.BaseUrl() + "/slow");
    Run(slow);
    EXPECT_EQ(slow->GetResult(), Result::Success) << slow->Error();
    EXPECT_EQ(slow->Text(), "late");
    slow.reset();
    // From the second round on, the plain GET follows a POST, so a method, body or content type
    // left on a handle would show up in the answer.
    for (int round = 0; round < 3; ++round) {
        auto get = WebRequest::Get(_server.BaseUrl() + "/hello");
        Run(get);
        EXPECT_EQ(get->GetResult(), Result::Success) << get->Error();
        EXPECT_EQ(get->Text(), "hello ");  // a GET, without the header set before
        // Would end as a protocol error if the earlier SetFollowRedirects(false) were still in
        // force.
        auto local = WebRequest::Get(_server.BaseUrl() + "/to-local");
        Run(local);
        EXPECT_EQ(local->GetResult(), Result::Success) << local->Error();
        EXPECT_EQ(local->EffectiveUrl(), _server.BaseUrl() + "/hello");
        auto post = WebRequest::Post(_server.BaseUrl() + "/echo", {'b'}, "text/plain");
        Run(post);
        EXPECT_EQ(post->Text(), "b|text/plain");
    }
    // Would be refused if the limit of one byte had stayed behind.
    auto large = WebRequest::Get(_server.BaseUrl() + "/big");
    Run(large);
    EXPECT_EQ(large->GetResult(), Result::Success) << large->Error();
    EXPECT_EQ(large->Data().size(), 1u << 20);
}

TEST_F(WebRequestTest, PostSendsTheBodyWithItsContentType) {
    std::string body = "{\"a\":1}";
    // No content type is given, so this also pins the default, application/json.
    auto r = WebRequest::Post(_server.BaseUrl() + "/echo", std::vector<std::uint8_t>(body.begin(), body.end()));
    Run(r);
    EXPECT_EQ(r->Text(), "{\"a\":1}|application/json");
}

TEST_F(WebRequestTest, FailuresAreToldApartByKind) {
    // A 404 is a complete answer from the server, so the response code is there to read; the
    // failures below are connection errors instead.
    auto missing = WebRequest::Get(_server.BaseUrl() + "/missing");
    Run(missing);
    EXPECT_EQ(missing->GetResult(), Result::ProtocolError);
    EXPECT_EQ(missing->ResponseCode(), 404);

    // Nothing is expected to listen on port 1, so the connection is refused at once.
    auto refused = WebRequest::Get("http://127.0.0.1:1/nothing");
    Run(refused);
    EXPECT_EQ(refused->GetResult(), Result::ConnectionError);

    // The answer takes 1.5 s against a limit of 1 s. A time-out has no kind of its own and counts
    // as a connection error.
    auto slow = WebRequest::Get(_server.BaseUrl() + "/slow");
    slow->SetTimeoutSeconds(1);
    Run(slow);
    EXPECT_EQ(slow->GetResult(), Result::ConnectionError);

    auto other = WebRequest::Get("file:///etc/passwd");  // only http and https are spoken
    Run(other);
    EXPECT_EQ(other->GetResult(), Result::ConnectionError);
}

TEST_F(WebRequestTest, FileDownloadsKeepCompleteFilesOnlyAndReportProgress) {
    // The test does not create these folders, so the download has to make them itself.
    auto path = Temp().Path() / "deep" / "folder" / "big.bin";
    auto r = WebRequest::Get(_server.BaseUrl() + "/big");
    r->DownloadToFile(path);
    Run(r);
    EXPECT_EQ(r->GetResult(), Result::Success);
    EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);
    EXPECT_FLOAT_EQ(r->DownloadProgress(), 1.0f);
    // With a file as the target the body goes there only, and nothing is kept in memory.
    EXPECT_TRUE(r->Data().empty());

    auto cutPath = Temp().Path() / "cut.bin";
    // Only 1000 of the announced 100000 bytes arrive, so the partial file must not be left where a
    // caller could take it for a whole one.
    auto cut = WebRequest::Get(_server.BaseUrl() + "/cut");
    cut->DownloadToFile(cutPath);
    Run(cut);
    EXPECT_EQ(cut->GetResult(), Result::ConnectionError);
    EXPECT_FALSE(std::filesystem::exists(cutPath));  // deleted on abort

    // The server would answer this normally; the failure is on the local side, which sets
    // DataProcessingError apart from ConnectionError.
    auto blocked = WebRequest::Get(_server.BaseUrl() + "/hello");
    std::filesystem::create_directories(Temp().Path() / "adir");
    blocked->DownloadToFile(Temp().Path() / "adir");  // a folder cannot be written as a file
    Run(blocked);
    EXPECT_EQ(blocked->GetResult(), Result::DataProcessingError);
}

TEST_F(WebRequestTest, AnAwaitingTaskResumesWhenTheTransferEnds) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/hello");
    Tasks::Task<void> t = Net::SendAsync(r);
    // The task is polled rather than waited for, because this same thread has to step the engine
    // for the transfer to end and the task to resume.
    for (int i = 0; i < 5000 && !t.IsCompleted(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(r->GetResult(), Result::Success);
}

TEST_F(WebRequestTest, HeaderInjectionIsRefused) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/hello");
    // A line break would end the header and turn the rest of the value into a second one, so the
    // setter throws and the request is never sent.
    EXPECT_THROW(r->SetRequestHeader("X-Name", "a\r\nX-Evil: 1"), Sys::ArgumentException);
}

TEST_F(WebRequestTest, AStalledTransferEndsAtTheLowSpeedLimit) {
    // Pins the default, since the request below sets its own shorter period.
    EXPECT_EQ(WebRequest::DefaultLowSpeedSeconds, 30);
    const auto path = Temp().Path() / "stalled.bin";
    auto r = WebRequest::Get(_server.BaseUrl() + "/stall");
    // No total time-out: only the stall ends it (the speed is an average over a few seconds, so a small test
    // asks for more than the 100 bytes a second that were sent).
    r->SetLowSpeedLimit(1000, 1);
    r->DownloadToFile(path);
    Run(r);
    // A stall is reported like a lost connection, and the 100 bytes already received do not remain
    // as a file.
    EXPECT_EQ(r->GetResult(), Result::ConnectionError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WebRequestTest, ABodyOverItsLimitIsRefused) {
    // Announced: refused before any of it is taken.
    auto announced = WebRequest::Get(_server.BaseUrl() + "/big");
    // The announced length of 1048576 is already over the limit, so the request can fail on the
    // headers alone, with no byte counted.
    announced->SetMaxBodyBytes(1000);
    Run(announced);
    EXPECT_EQ(announced->GetResult(), Result::DataProcessingError);
    EXPECT_EQ(announced->DownloadedBytes(), 0u);
    EXPECT_TRUE(announced->Data().empty());
    // Not announced: refused once the bytes pass the limit.
    auto unannounced = WebRequest::Get(_server.BaseUrl() + "/unannounced");
    // The pieces are 65536 bytes each, so the second brings the total to 131072 and crosses the
    // limit. What was kept until then may not exceed the limit either.
    unannounced->SetMaxBodyBytes(100000);
    Run(unannounced);
    EXPECT_EQ(unannounced->GetResult(), Result::DataProcessingError);
    EXPECT_LE(unannounced->Data().size(), 100000u);
    // At the limit it passes.
    auto exact = WebRequest::Get(_server.BaseUrl() + "/big");
    exact->SetMaxBodyBytes(1u << 20);
    Run(exact);
    EXPECT_EQ(exact->GetResult(), Result::Success);
}

TEST_F(WebRequestTest, RedirectsKeepTheirHeadersWithinTheOriginOnly) {
    // Within the origin the headers go along.
    auto local = WebRequest::Get(_server.BaseUrl() + "/to-local");
    local->SetRequestHeader("X-Name", "heroine");
    Run(local);
    EXPECT_EQ(local->GetResult(), Result::Success);
    EXPECT_EQ(local->Text(), "hello heroine");
    // Url stays the address that was asked for, while EffectiveUrl names the one that answered.
    EXPECT_EQ(local->Url(), _server.BaseUrl() + "/to-local");
    EXPECT_EQ(local->EffectiveUrl(), _server.BaseUrl() + "/hello");

    // To another origin they stay behind; a 302 goes on as a GET, a 307 repeats the POST and its body.
    auto get = WebRequest::Get(_server.BaseUrl() + "/to-other");
    get->SetRequestHeader("X-Secret", "session");
    Run(get);
    EXPECT_EQ(get->GetResult(), Result::Success);
    // The trailing space stands before an empty body; the same text after the 302 below shows that
    // the POST's body was dropped with its method.
    EXPECT_EQ(get->Text(), "landed GET ");
    std::string body = "{\"a\":1}";
    auto post302 = WebRequest::Post(_server.BaseUrl() + "/to-other", std::vector<std::uint8_t>(body.begin(), body.end()));
    post302->SetRequestHeader("X-Secret", "session");
    Run(post302);
    EXPECT_EQ(post302->Text(), "landed GET ");
    auto post307 = WebRequest::Post(_server.BaseUrl() + "/to-other", std::vector<std::uint8_t>(body.begin(), body.end()));
    post307->SetRequestHeader("X-Secret", "session");
    // Read by the first server's /to-other handler to pick the status. As a header set by the
    // caller, it must not reach the second server either.
    post307->SetRequestHeader("X-Status", "307");
    Run(post307);
    EXPECT_EQ(post307->Text(), "landed POST {\"a\":1}");
    const auto landed = Landed();
    // Requests ran one after another, so the order is the GET, the POST after a 302 and the POST
    // after a 307.
    ASSERT_EQ(landed.size(), 3u);
    for (const auto& req : landed) {
        EXPECT_FALSE(req.has_header("X-Secret"));
        EXPECT_FALSE(req.has_header("X-Status"));
    }
    // The content type describes the repeated body, so it goes along with it even though the
    // caller's own headers stay behind.
    EXPECT_EQ(landed[2].get_header_value("Content-Type"), "application/json");
}

TEST_F(WebRequestTest, ARequestThatFollowsNoRedirectTakesItAsAProtocolError) {
    auto r = WebRequest::Get(_server.BaseUrl() + "/to-other");
    r->SetFollowRedirects(false);
    r->SetRequestHeader("X-Secret", "session");
    Run(r);
    // A redirect that is not followed counts as a failure although its status is below 400; the
    // caller can still read the code.
    EXPECT_EQ(r->GetResult(), Result::ProtocolError);
    EXPECT_EQ(r->ResponseCode(), 302);
    EXPECT_TRUE(r->Data().empty());  // the redirect's own body is never kept
    // Redirects are followed by default here, so a bound on the number of hops has to end the
    // loop.
    auto looping = WebRequest::Get(_server.BaseUrl() + "/loop");
    Run(looping);
    EXPECT_EQ(looping->GetResult(), Result::ProtocolError);
    // Neither request may touch the second server: the first stopped at the redirect, and the loop
    // stays on the first server.
    EXPECT_TRUE(Landed().empty());
}

TEST(RedirectRuleTest, NeverFromHttpsToHttpAndOriginsBySchemeHostAndPort) {
    using Net::RedirectHop;
    const struct {
        const char* from;
        const char* to;
        RedirectHop hop;
    } cases[] = {
        {"http://a.example/x", "http://a.example/y", RedirectHop::SameOrigin},
        {"https://a.example/x", "HTTPS://A.example:443/y", RedirectHop::SameOrigin},
        {"http://127.0.0.1:8000/x", "http://127.0.0.1:8001/x", RedirectHop::OtherOrigin},
        {"http://a.example/x", "https://a.example/x", RedirectHop::OtherOrigin},
        {"https://a.example/x", "https://b.example/x", RedirectHop::OtherOrigin},
        {"https://a.example/x", "http://a.example/x", RedirectHop::Refused},
        {"https://a.example/x", "http://b.example/x", RedirectHop::Refused},
        {"http://a.example/x", "ftp://a.example/x", RedirectHop::Refused},
        {"http://a.example/x", "file:///etc/passwd", RedirectHop::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(Net::ClassifyRedirect(c.from, c.to), c.hop);
    }
}
