/*
 * Runs HTTP requests on one shared libcurl multi handle that a frame runner pumps. Send opens any
 * target file, takes an easy handle, configures it and gives Transfers a shared reference, which
 * keeps the request alive while it is in flight. During Pump libcurl calls OnHeader and OnBody,
 * which record the status, length and body. The completion then reaches Finish, which settles the
 * result or lets Redirect set up the same handle for the next hop. No lock guards the shared
 * state, so calls belong on the thread that runs the player loop.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/tasks/Awaitables.h"

namespace Net {

// The transfers in flight, advanced once per frame.
struct Transfers {
    CURLM* multi = nullptr;
    // Keyed by easy handle because libcurl reports a completion by handle. The shared_ptr lets a
    // caller drop its own reference while the transfer runs.
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> active;
    // Easy handles of finished requests, reset and kept for the next ones (their options are cleared; the
    // connections live in the multi handle's cache either way).
    std::vector<CURL*> idle;
    static constexpr std::size_t MaxIdle = 8;
    bool installed = false;

    // Never destroyed: a request may end after static destruction has begun, and the kept handles stay reachable
    // (a destroyed list would leave them unowned at exit).
    static Transfers& Get() {
        static Transfers& t = *new Transfers;
        return t;
    }

    // Send calls this before Acquire and Add, so multi exists by the time a handle is added. The
    // flag keeps the runner and the reset handler from being registered twice.
    void Install() {
        if (installed) return;
        installed = true;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        Engine::PlayerLoop::AddRunner(Engine::LoopTiming::Initialization, [this] { Pump(); });
        Engine::PlayerLoop::AddResetHandler([this] { AbortAll(); });
    }

    void Add(const std::shared_ptr<WebRequest>& r) {
        active.emplace(static_cast<CURL*>(r->_curl), r);
        curl_multi_add_handle(multi, static_cast<CURL*>(r->_curl));
    }

    CURL* Acquire() {
        if (idle.empty()) return curl_easy_init();
        CURL* handle = idle.back();
        idle.pop_back();
        // A kept handle still carries its last request's options, among them callback pointers to
        // a request that is gone; the reset clears them before reuse.
        curl_easy_reset(handle);
        return handle;
    }

    void Release(CURL* handle) {
        // Limits only the handles kept for reuse, not the transfers in flight: with 8 already
        // idle, a ninth is destroyed.
        if (idle.size() < MaxIdle) {
            idle.push_back(handle);
            return;
        }
        curl_easy_cleanup(handle);
    }

    // Takes the handle out of the multi handle and drops the reference in active, but leaves _curl
    // set, since the destructor returns the handle to the pool. A repeated call finds nothing left
    // to remove.
    void Remove(WebRequest& r) {
        auto* handle = static_cast<CURL*>(r._curl);
        if (!handle) return;
        curl_multi_remove_handle(multi, handle);
        active.erase(handle);
    }

    void Pump() {
        if (active.empty()) return;
        int running = 0;
        // Does whatever can be done now without waiting. OnHeader and OnBody run inside this call.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            // Remove erases the reference in active, which may be the last one; this copy keeps
            // the request alive through Finish.
            std::shared_ptr<WebRequest> r = it->second;
            Remove(*r);
            r->Finish(msg->data.result);
        }
    }

    // At an engine reset: every transfer is aborted and the cached connections are closed.
    void AbortAll() {
        // Iterates over a copy because each Abort erases its entry from active. The copy also
        // keeps every request alive until its Abort has returned.
        auto all = active;
        for (auto& [handle, r] : all) r->Abort();
        for (CURL* handle : idle) curl_easy_cleanup(handle);
        idle.clear();
        curl_multi_cleanup(multi);
        // Install does its work only once, so the replacement has to be made here for requests
        // sent after the reset.
        multi = curl_multi_init();
    }
};

const char* ResultName(Result result) {
    switch (result) {
        case Result::InProgress: return "InProgress";
        case Result::Success: return "Success";
        case Result::ConnectionError: return "ConnectionError";
        case Result::ProtocolError: return "ProtocolError";
        case Result::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

namespace {

// Compares ASCII header names without regard to case. The size check comes first because
// std::equal reads as many characters from b as a has; the casts are there because tolower is
// undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Scheme, host and port of an absolute address (lower case, the port filled in); empty when it cannot be read.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

Origin OriginOf(const std::string& url) {
    Origin origin;
    CURLU* u = curl_url();
    if (!u) return origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto part = [u](CURLUPart which, unsigned flags) {
            char* text = nullptr;
            std::string value;
            // curl_url_get allocates the text, so it is copied and then freed. A part that cannot
            // be read stays empty.
            if (curl_url_get(u, which, &text, flags) == CURLUE_OK && text) value = text;
            curl_free(text);
            std::transform(value.begin(), value.end(), value.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return value;
        };
        origin.scheme = part(CURLUPART_SCHEME, 0);
        origin.host = part(CURLUPART_HOST, 0);
        // The flag fills in the scheme's default port, so an https address without a port and one
        // with :443 compare equal.
        origin.port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(u);
    return origin;
}

// A header value without the blanks before it and the line end and spaces after it.
std::string TrimmedValue(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
    return std::string(value);
}

}  // namespace

RedirectHop ClassifyRedirect(const std::string& from, const std::string& to) {
    const Origin a = OriginOf(from);
    const Origin b = OriginOf(to);
    // An unreadable target has an empty scheme and is refused here. An unreadable from address
    // passes, but cannot equal a valid target, so it counts as another origin.
    if ((b.scheme != "http" && b.scheme != "https") || b.host.empty()) return RedirectHop::Refused;
    if (a.scheme == "https" && b.scheme == "http") return RedirectHop::Refused;
    // Going from http to https on the same host is OtherOrigin, because the scheme differs, so the
    // request's headers are dropped there.
    return a == b ? RedirectHop::SameOrigin : RedirectHop::OtherOrigin;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out make_shared. The request must be owned by a
    // shared_ptr because Send calls shared_from_this.
    std::shared_ptr<WebRequest> r(new WebRequest());
    r->_requestUrl = url;
    r->_url = std::move(url);
    r->_method = "GET";
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body, std::string contentType) {
    std::shared_ptr<WebRequest> r(new WebRequest());
    r->_requestUrl = url;
    r->_url = std::move(url);
    r->_method = "POST";
    r->_body = std::move(body);
    // With an empty contentType no header is set here, and libcurl adds its own form content type
    // to the POST.
    if (!contentType.empty()) r->_headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

WebRequest::~WebRequest() {
    if (_curl) {
        Transfers& t = Transfers::Get();
        // The handle must leave the multi handle before Release, which may destroy it or keep it
        // for another request.
        t.Remove(*this);
        t.Release(static_cast<CURL*>(_curl));
    }
    if (_headerList) curl_slist_free_all(static_cast<curl_slist*>(_headerList));
    if (_fileHandle) std::fclose(static_cast<FILE*>(_fileHandle));
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A line break would start another header line, and a colon would end the name early. The
    // check precedes any change, so a throw leaves the headers as they were. Configure copies the
    // headers, so one set after Send shows up only if a redirect configures another hop.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
        throw Sys::ArgumentException("A header name or value holds a line break or a colon: " + name);
    for (auto& [held, heldValue] : _headers) {
        if (SameName(held, name)) {
            heldValue = value;
            return;
        }
    }
    _headers.emplace_back(name, value);
}

// Once onChunk is set, OnBody hands it the body and writes neither to the file nor to memory.
void WebRequest::SetReceiveHandler(std::function<bool(std::span<const std::uint8_t>)> onChunk,
                                   std::function<void(std::uint64_t)> onLength) {
    _onChunk = std::move(onChunk);
    _onLength = std::move(onLength);
}

// Only records the choice; Send creates the file. Without this call OnBody keeps the body in
// memory whatever _keepInMemory says.
void WebRequest::DownloadToFile(std::filesystem::path path, bool deleteOnAbort, bool keepInMemory) {
    _file = std::move(path);
    _toFile = true;
    _deleteOnAbort = deleteOnAbort;
    _keepInMemory = keepInMemory;
}

float WebRequest::DownloadProgress() const {
    // Failed and aborted requests also report 1, so GetResult must tell success from failure.
    if (IsDone()) return 1.0f;
    // An _expected of 0 means no usable length was announced: 0 before the first byte, -1 after
    // it. With 512 of 2048 bytes received the next line gives 0.25.
    if (_expected == 0) return _received == 0 ? 0.0f : -1.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(_received) / static_cast<double>(_expected)));
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    // The last line of that name (any case) wins; its value without the blanks around it.
    std::string value;
    std::string_view rest(_responseHeaders);
    while (!rest.empty()) {
        // Without a final newline, end is npos: substr then takes all that is left, and rest
        // becomes empty, which ends the loop.
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !SameName(line.substr(0, colon), name)) continue;
        value = TrimmedValue(line.substr(colon + 1));
    }
    return value;
}

// libcurl calls this for each piece of body. Returning anything other than n makes it abort the
// transfer, so each refusal sets _writeFailed first for Finish to report the cause.
size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    if (r->IsRedirectStatus()) return n;  // the body of a redirect is never kept
    // Checked before the chunk is stored. With a limit of 10 and 8 bytes received, 2 more are
    // accepted and 3 more are refused.
    if (r->_received + n > r->_maxBodyBytes) {
        r->_writeFailed = true;
        r->_tooLarge = true;
        return 0;
    }
    if (r->_onChunk) {
        bool kept = false;
        // An exception must not unwind through libcurl's C code, so a throwing handler counts as a
        // refusal.
        try {
            kept = r->_onChunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), n));
        } catch (...) {
            kept = false;
        }
        if (!kept && n > 0) {
            r->_writeFailed = true;
            return 0;
        }
        r->_received += n;
        return n;
    }
    if (r->_toFile) {
        if (!r->_fileHandle || std::fwrite(data, 1, n, static_cast<FILE*>(r->_fileHandle)) != n) {
            r->_writeFailed = true;
            return 0;
        }
    }
    // Without a file the body has to go to memory; with one, memory gets a second copy only when
    // asked for.
    if (!r->_toFile || r->_keepInMemory) r->_data.insert(r->_data.end(), data, data + n);
    r->_received += n;
    return n;
}

// Called once per header line. The status line comes first, so _status is already known when the
// fields after it are read.
size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    const std::string_view line(data, n);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        r->_responseHeaders.append(line);
        if (r->_responseHeaders.back() != '\n') r->_responseHeaders.push_back('\n');
        // A redirect's length describes a body that is thrown away, so it must not affect
        // progress, the size limit or onLength.
        if (SameName(line.substr(0, colon), "content-length") && !r->IsRedirectStatus()) {
            try {
                r->_expected = std::stoull(TrimmedValue(line.substr(colon + 1)));
            } catch (...) {
                // A length that cannot be parsed is treated as unknown; the limit is then enforced
                // by OnBody as bytes arrive.
                r->_expected = 0;
            }
            if (r->_expected > r->_maxBodyBytes) {
                // Refused before a byte of it is taken.
                r->_writeFailed = true;
                r->_tooLarge = true;
                return 0;
            }
            if (r->_onLength && r->_expected > 0) r->_onLength(r->_expected);
        }
    } else if (line.starts_with("HTTP/")) {
        r->_responseHeaders.clear();  // a new response (after a 100-continue)
        r->_expected = 0;
        const auto space = line.find(' ');
        r->_status = 0;
        if (space != std::string_view::npos) {
            // The line is not null-terminated, so strtol gets a copy. For "HTTP/1.1 404 Not Found"
            // the copy starts at "404" and _status becomes 404.
            const std::string status(line.substr(space + 1));
            r->_status = std::strtol(status.c_str(), nullptr, 10);
        }
    }
    return n;
}

// Once past the check for a second call, a file or handle that cannot be had is recorded as the
// result rather than thrown. Such a request is already done when this returns, and _sent stays
// set, so it cannot be sent again.
void WebRequest::Send() {
    if (_sent) throw Sys::InvalidOperationException("The request has already been sent.");
    _sent = true;
    Transfers& t = Transfers::Get();
    t.Install();
    if (_toFile) {
        std::error_code ec;
        // The error code is ignored because a missing folder makes fopen fail just below.
        if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
        _fileHandle = std::fopen(_file.c_str(), "wb");
        if (!_fileHandle) {
            Fail(Result::DataProcessingError, "The download file could not be created.");
            return;
        }
    }
    CURL* c = t.Acquire();
    if (!c) {
        Fail(Result::ConnectionError, "The transfer could not be set up.");
        return;
    }
    // Must be set before Configure and Add, which both read the handle from here.
    _curl = c;
    // These options survive across redirect hops, since Configure changes only the address,
    // method, body and headers. Acquire hands out a handle without options, so each request has to
    // set them all.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer and writes up to CURL_ERROR_SIZE (256) bytes, which is the size
    // of the member.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    // Redirects are followed here, hop by hop, so that each hop's headers can be chosen.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_connectTimeoutSeconds) * 1000L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, _lowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_lowSpeedSeconds));
    if (_timeoutSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(_timeoutSeconds) * 1000L);
    Configure();
    t.Add(shared_from_this());
}

// Used by Send for the first hop and by Redirect for the later ones, so it must replace whatever
// the previous hop left on the handle.
void WebRequest::Configure() {
    auto* c = static_cast<CURL*>(_curl);
    curl_easy_setopt(c, CURLOPT_URL, _url.c_str());
    if (_method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // An empty body still needs a non-null pointer: a null one makes libcurl read the upload from stdin.
        static const char empty[1] = {0};
        // libcurl does not copy these bytes, so _body must stay unchanged while the transfer runs.
        // The explicit size below allows zero bytes inside the body.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, _body.empty() ? empty : reinterpret_cast<const char*>(_body.data()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
    } else {
        // Set explicitly because the handle may still be in POST mode from the previous hop.
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_slist* list = nullptr;
    // A name with nothing after the colon removes a header that libcurl would add itself; here it
    // stops the wait for a 100-continue before larger uploads.
    list = curl_slist_append(list, "Expect:");
    for (auto& [name, value] : _headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    // libcurl holds the list by pointer, so the old one is freed only after the new one is
    // installed.
    if (_headerList) curl_slist_free_all(static_cast<curl_slist*>(_headerList));
    _headerList = list;
}

// Finish calls this after Pump has taken the handle out of the multi handle, so it can be
// configured and added again. _result stays InProgress across hops, so waiters keep waiting.
bool WebRequest::Redirect() {
    auto* c = static_cast<CURL*>(_curl);
    char* location = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
    // A 3xx without a Location, such as a 304, leaves location null and ends here too.
    if (!_followRedirects || !location) {
        Fail(Result::ProtocolError, "HTTP/1.1 " + std::to_string(_responseCode) + " (redirect not followed)");
        return false;
    }
    // _redirects counts the hops already followed: the fifth redirect arrives with 4 and is
    // followed, the sixth arrives with 5 and fails.
    if (_redirects >= MaxRedirects) {
        Fail(Result::ProtocolError, "Too many redirects.");
        return false;
    }
    // The text belongs to the easy handle, so it is copied before the handle is used for the next
    // hop.
    const std::string next = location;
    const RedirectHop hop = ClassifyRedirect(_url, next);
    if (hop == RedirectHop::Refused) {
        Fail(Result::ProtocolError, "A redirect that would leave https or http(s) was refused.");
        return false;
    }
    ++_redirects;
    const bool keepMethod = _responseCode == 307 || _responseCode == 308;
    if (!keepMethod && _method == "POST") {
        _method = "GET";
        _body.clear();
    }
    if (hop == RedirectHop::OtherOrigin) {
        // The headers set on the request were meant for its own origin only.
        std::vector<std::pair<std::string, std::string>> kept;
        // _method has already been updated above: a POST answered with 302 is now a GET and keeps
        // no header, while one answered with 307 keeps its Content-Type.
        for (auto& header : _headers)
            if (_method == "POST" && SameName(header.first, "Content-Type")) kept.push_back(header);
        // The dropped headers are gone for good, even if a later hop leads back to the first
        // origin.
        _headers = std::move(kept);
    }
    // The next redirect is classified against this hop, not against the first address. _received
    // needs no reset, as redirect bodies are never counted.
    _url = next;
    _responseHeaders.clear();
    _expected = 0;
    _status = 0;
    _responseCode = 0;
    Configure();
    Transfers::Get().Add(shared_from_this());
    return true;
}

// The caller must hold a reference, because Remove drops the one in active. Removing comes first
// so that no callback can run after Fail has closed the file. A request that was never sent has no
// handle, and Remove then does nothing.
void WebRequest::Abort() {
    if (IsDone()) return;
    Transfers::Get().Remove(*this);
    Fail(Result::ConnectionError, "Request aborted");
}

void WebRequest::Fail(Result result, std::string error) {
    _result = result;
    _error = std::move(error);
    if (_fileHandle) {
        std::fclose(static_cast<FILE*>(_fileHandle));
        // Cleared so that the destructor does not close the file a second time. The close comes
        // before the removal because some platforms refuse to delete an open file.
        _fileHandle = nullptr;
    }
    if (_toFile && _deleteOnAbort) {
        std::error_code ec;
        std::filesystem::remove(_file, ec);
    }
}

void WebRequest::Finish(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(static_cast<CURL*>(_curl), CURLINFO_RESPONSE_CODE, &_responseCode);
    // Tested before the curl code: a callback that refuses data makes libcurl report a write
    // error, which would otherwise be taken for a ConnectionError.
    if (_writeFailed) {
        Fail(Result::DataProcessingError,
             _tooLarge ? "The response is larger than its limit." : "The response could not be stored.");
        return;
    }
    if (code != CURLE_OK) {
        // The buffer holds the detailed message when libcurl wrote one; otherwise its general text
        // for the code is used.
        Fail(Result::ConnectionError, _errorBuffer[0] ? std::string(_errorBuffer) : curl_easy_strerror(code));
        return;
    }
    // Handled before the file is closed, because the next hop writes its body into the same open
    // file.
    if (_responseCode >= 300 && _responseCode < 400) {
        Redirect();
        return;
    }
    if (_fileHandle) {
        // fwrite may only have filled a buffer, so a full disk can first show up here.
        const bool flushed = std::fflush(static_cast<FILE*>(_fileHandle)) == 0;
        std::fclose(static_cast<FILE*>(_fileHandle));
        _fileHandle = nullptr;
        if (!flushed) {
            Fail(Result::DataProcessingError, "The download file could not be written.");
            return;
        }
    }
    if (_responseCode >= 400) {
        _result = Result::ProtocolError;
        _error = "HTTP/1.1 " + std::to_string(_responseCode);
        // The body of an error answer was stored like any other, so the file holds the server's
        // error text; it is removed unless the caller chose to keep it.
        if (_toFile && _deleteOnAbort) {
            std::error_code ec;
            std::filesystem::remove(_file, ec);
        }
        return;
    }
    // Set after the file is closed, so whoever waits for IsDone can open the complete download.
    _result = Result::Success;
}

Tasks::Task<void> SendAsync(std::shared_ptr<WebRequest> request) {
    // A request in flight is also InProgress, so Send may throw here; the catch turns that into
    // waiting for the running transfer.
    if (!request->IsDone() && request->GetResult() == Result::InProgress) {
        try {
            request->Send();
        } catch (const Sys::InvalidOperationException&) {
            // already sent: just wait for it
        }
    }
    // The raw pointer stays valid because the request parameter lives in the coroutine frame until
    // the wait is over.
    WebRequest* raw = request.get();
    std::function<bool()> done = [raw] { return raw->IsDone(); };
    co_await Tasks::WaitUntil(done);
}

}  // namespace Net
