/*
 * Runs AES-128 in CBC mode over data that arrives in pieces, using an OpenSSL cipher context. The
 * constructor sets direction, key and IV; then come any number of Update calls and one Final,
 * which handles the padding and closes the transform. Output is appended to the caller's buffer,
 * and the two functions at the end wrap the whole sequence for data held in memory. When an
 * OpenSSL call fails, its error queue is cleared before an exception is thrown, so no stale entry
 * is left for later OpenSSL users on the thread.
 */
#include "platform/crypto/Aes.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <new>

#include "platform/core/Exception.h"

namespace Crypto {

namespace {
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
// Update() passes input to OpenSSL in pieces whose size fits its int lengths.
constexpr std::size_t MaxPiece = 1u << 20;

// The cipher is looked up once: naming it per transform makes OpenSSL search its providers every time.
const EVP_CIPHER* Aes128Cbc() {
    // Initialised once, even with several threads. The fetched cipher is never freed, so the
    // pointer stays valid for the life of the process.
    static const EVP_CIPHER* const cipher = [] {
        const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
        if (!fetched) ERR_clear_error();
        return fetched ? fetched : EVP_aes_128_cbc();
    }();
    return cipher;
}
}  // namespace

struct AesCbcTransform::Context {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx;
};

AesCbcTransform::AesCbcTransform(CipherDirection direction, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv)
    : _ctx(std::make_unique<Context>()), _direction(direction) {
    // Both sizes must be checked here, because OpenSSL gets bare pointers and reads as many bytes
    // as the cipher needs.
    if (key.size() != Aes128KeySize) throw Sys::ArgumentException("Specified key is not a valid size for this algorithm.");
    if (iv.size() != AesBlockSize) throw Sys::ArgumentException("Specified initialization vector (IV) does not match the block size for this algorithm.");
    _ctx->ctx.reset(EVP_CIPHER_CTX_new());
    if (!_ctx->ctx) throw std::bad_alloc();
    int enc = direction == CipherDirection::Encrypt ? 1 : 0;
    // The context keeps its own key schedule and IV, so the caller's spans need not outlive the
    // constructor. Padding stays at OpenSSL's default, which is on.
    if (EVP_CipherInit_ex2(_ctx->ctx.get(), Aes128Cbc(), key.data(), iv.data(), enc, nullptr) != 1) {
        ERR_clear_error();
        throw Sys::SystemException("The AES cipher could not be initialised.");
    }
}

AesCbcTransform::~AesCbcTransform() = default;

// A call may append less than it was given, or nothing: an incomplete block waits in the context,
// and decryption also holds back the last full block, which may carry the padding. The input must
// not point into output, since resizing can move that buffer.
void AesCbcTransform::Update(std::span<const std::uint8_t> input, Bytes& output) {
    if (_finished) throw Sys::InvalidOperationException("The cipher transform has already been finished.");
    while (!input.empty()) {
        std::size_t piece = std::min(input.size(), MaxPiece);
        std::size_t start = output.size();
        // OpenSSL may write up to one block more than the piece when earlier bytes were waiting.
        // Encrypting 20 bytes first makes room for 36; 16 are written and kept, and 4 wait for
        // Final.
        output.resize(start + piece + AesBlockSize);
        int written = 0;
        if (EVP_CipherUpdate(_ctx->ctx.get(), output.data() + start, &written, input.data(), static_cast<int>(piece)) != 1) {
            // Drops only the failed piece's space; output of earlier pieces stays in the buffer.
            output.resize(start);
            ERR_clear_error();
            throw Sys::SystemException("The AES cipher failed.");
        }
        output.resize(start + static_cast<std::size_t>(written));
        _inputBytes += piece;
        input = input.subspan(piece);
    }
}

void AesCbcTransform::Final(Bytes& output) {
    if (_finished) throw Sys::InvalidOperationException("The cipher transform has already been finished.");
    // Set before the attempt, so a transform whose Final failed cannot be used again either.
    _finished = true;
    std::size_t start = output.size();
    // Encryption always adds 1 to 16 bytes of padding: 4 waiting bytes get 12 more, and a 16-byte
    // plaintext comes out as 32 bytes.
    output.resize(start + AesBlockSize);
    int written = 0;
    int ok = EVP_CipherFinal_ex(_ctx->ctx.get(), output.data() + start, &written);
    if (ok != 1) {
        output.resize(start);
        ERR_clear_error();
        // OpenSSL fails the same way for both causes, so the byte count tells them apart: 20 bytes
        // leave a remainder of 4, an incomplete block.
        if (_direction == CipherDirection::Decrypt && _inputBytes % AesBlockSize != 0)
            throw Sys::CryptographicException("The input data is not a complete block.");
        if (_direction == CipherDirection::Decrypt)
            throw Sys::CryptographicException("Padding is invalid and cannot be removed.");
        throw Sys::SystemException("The AES cipher failed.");
    }
    output.resize(start + static_cast<std::size_t>(written));
}

Bytes EncryptAes128Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plaintext) {
    AesCbcTransform t(CipherDirection::Encrypt, key, iv);
    Bytes out;
    // Covers the spare block Update asks for as well as the padding, so out is not reallocated on
    // the way.
    out.reserve(plaintext.size() + AesBlockSize);
    t.Update(plaintext, out);
    t.Final(out);
    return out;
}

Bytes DecryptAes128Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext) {
    AesCbcTransform t(CipherDirection::Decrypt, key, iv);
    Bytes out;
    out.reserve(ciphertext.size() + AesBlockSize);
    t.Update(ciphertext, out);
    // Throws CryptographicException when the last block or its padding does not fit; the plaintext
    // gathered so far is then discarded with out.
    t.Final(out);
    return out;
}

}  // namespace Crypto
