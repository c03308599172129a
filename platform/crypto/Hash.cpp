/*
 * Computes SHA-256 through OpenSSL's EVP interface and renders digests as hexadecimal text. The
 * constructor starts a context, Update() feeds it any number of times and Final() closes it; the
 * one-shot helpers run that same sequence. A finished object refuses both further calls.
 */
#include "platform/crypto/Hash.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <new>

#include "platform/core/Exception.h"

namespace Crypto {

namespace {
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const noexcept { EVP_MD_CTX_free(ctx); }
};
// Empties the thread's OpenSSL error queue, so that a later, unrelated call does not pick up stale
// entries.
[[noreturn]] void Fail() {
    ERR_clear_error();
    throw Sys::SystemException("SHA-256 failed.");
}
// The digest is looked up once: naming it per hash makes OpenSSL search its providers every time.
const EVP_MD* Sha256Md() {
    // A function-local static is initialised once even with concurrent callers. The fetched digest
    // is deliberately kept for the life of the process, as every hash shares it.
    static const EVP_MD* const digest = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        if (!fetched) ERR_clear_error();
        return fetched ? fetched : EVP_sha256();
    }();
    return digest;
}
}  // namespace

struct Sha256::Context {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx;
};

Sha256::Sha256() : _ctx(std::make_unique<Context>()) {
    _ctx->ctx.reset(EVP_MD_CTX_new());
    if (!_ctx->ctx) throw std::bad_alloc();
    if (EVP_DigestInit_ex2(_ctx->ctx.get(), Sha256Md(), nullptr) != 1) Fail();
}

// Defined here because deleting the Context needs its complete type, which the header only
// declares.
Sha256::~Sha256() = default;

void Sha256::Update(std::span<const std::uint8_t> data) {
    if (_finished) throw Sys::InvalidOperationException("The hash has already been finished.");
    if (!data.empty() && EVP_DigestUpdate(_ctx->ctx.get(), data.data(), data.size()) != 1) Fail();
}

Sha256Digest Sha256::Final() {
    if (_finished) throw Sys::InvalidOperationException("The hash has already been finished.");
    // Set before finishing, so the context is not used again even if OpenSSL fails.
    _finished = true;
    Sha256Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(_ctx->ctx.get(), digest.data(), &size) != 1 || size != digest.size()) Fail();
    return digest;
}

Sha256Digest Sha256::Hash(std::span<const std::uint8_t> data) {
    Sha256 h;
    h.Update(data);
    return h.Final();
}

std::string ToHexLower(std::span<const std::uint8_t> data) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

std::string Sha256Hex(std::span<const std::uint8_t> data) { return ToHexLower(Sha256::Hash(data)); }

std::string Sha256Hex(std::string_view text) {
    return Sha256Hex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace Crypto
