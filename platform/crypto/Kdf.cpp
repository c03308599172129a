/*
 * Derives key bytes from a password and salt with OpenSSL's PBKDF2 implementation. The work is
 * done in the byte-span function: it fetches the algorithm, describes the inputs in a parameter
 * array and derives straight into the result. Handles are owned by smart pointers, so every exit
 * path frees them.
 */
#include "platform/crypto/Kdf.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <new>

#include "platform/core/Exception.h"

namespace Crypto {

namespace {
struct KdfFree {
    void operator()(EVP_KDF* kdf) const noexcept { EVP_KDF_free(kdf); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX* ctx) const noexcept { EVP_KDF_CTX_free(ctx); }
};
}  // namespace

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                         unsigned iterations, std::size_t length) {
    if (iterations == 0) throw Sys::ArgumentOutOfRangeException("The iteration count must be positive.");
    if (length == 0) throw Sys::ArgumentOutOfRangeException("The derived length must be positive.");
    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr));
    if (!kdf) {
        // The failure is reported by the exception, so the thread's OpenSSL error queue is left
        // empty.
        ERR_clear_error();
        throw Sys::SystemException("PBKDF2 is not available.");
    }
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(kdf.get()));
    if (!ctx) throw std::bad_alloc();

    // OpenSSL reads these buffers without writing; its parameter API takes non-const pointers.
    static const char digest[] = "SHA1";
    unsigned iter = iterations;
    int pkcs5 = 1;  // 1 = no SP 800-132 lower bounds on salt length and iterations
    // An empty span may have a null data pointer; this gives OpenSSL a valid address to go with
    // the zero length.
    std::uint8_t empty = 0;
    // The entries hold pointers, not copies, so iter, pkcs5, empty and the caller's buffers must
    // live until the derivation returns. The length 0 for the digest name makes OpenSSL measure
    // the string itself.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD,
                                          password.empty() ? &empty : const_cast<std::uint8_t*>(password.data()),
                                          password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT,
                                          salt.empty() ? &empty : const_cast<std::uint8_t*>(salt.data()), salt.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iter),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>(digest), 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end(),
    };
    // The output size sets the cost: SHA-1 yields 20 bytes per block, so 32 bytes need two blocks,
    // each with the full iteration count.
    std::vector<std::uint8_t> out(length);
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
        ERR_clear_error();
        throw Sys::SystemException("PBKDF2 derivation failed.");
    }
    return out;
}

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                         unsigned iterations, std::size_t length) {
    // Only a view of the same memory: nothing is copied or converted, and no terminating zero is
    // included.
    auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    return Pbkdf2HmacSha1(bytes, salt, iterations, length);
}

}  // namespace Crypto
