// Raw speed of the primitives behind the master-data load and the save store: AES-128-CBC decryption, SHA-256,
// the PBKDF2 derivation every container open pays, and a whole container read in 4096-byte chunks.

#include <benchmark/benchmark.h>

#include "framework/CryptoFileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Kdf.h"
#include "platform/crypto/Random.h"

namespace {

const std::vector<std::uint8_t> Key(16, 0x11);
const std::vector<std::uint8_t> Iv(16, 0x22);

void BM_Aes128CbcDecrypt(benchmark::State& state) {
    auto plain = Crypto::RandomBytes(static_cast<std::size_t>(state.range(0)));
    auto cipher = Crypto::EncryptAes128Cbc(Key, Iv, plain);
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::DecryptAes128Cbc(Key, Iv, cipher));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Aes128CbcDecrypt)->Arg(1 << 16)->Arg(16 << 20);

void BM_Aes128CbcEncrypt(benchmark::State& state) {
    auto plain = Crypto::RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::EncryptAes128Cbc(Key, Iv, plain));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Aes128CbcEncrypt)->Arg(16 << 20);

void BM_Sha256(benchmark::State& state) {
    auto data = Crypto::RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::Sha256::Hash(data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha256)->Arg(1 << 10)->Arg(16 << 20);

// The key derivation of one container open (1000 iterations, 16-byte salt).
void BM_Pbkdf2Sha1ContainerKey(benchmark::State& state) {
    auto salt = Crypto::RandomBytes(16);
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::Pbkdf2HmacSha1("bench pass phrase", salt, 1000, 16));
}
BENCHMARK(BM_Pbkdf2Sha1ContainerKey);

// A whole container decrypted through the stream in 4096-byte reads, as the master-data loader does.
void BM_ContainerRead4096(benchmark::State& state) {
    auto sink = std::make_shared<Sys::MemoryStream>();
    {
        Orvane::CryptoFileStream writer(sink, "bench", Orvane::CryptoStreamMode::Write);
        writer.Write(Crypto::RandomBytes(static_cast<std::size_t>(state.range(0))));
        writer.Dispose();
    }
    auto file = sink->ToArray();
    std::vector<std::uint8_t> chunk(4096);
    for (auto _ : state) {
        Orvane::CryptoFileStream reader(std::make_shared<Sys::MemoryStream>(file), "bench");
        std::size_t total = 0;
        for (std::size_t n; (n = reader.Read(chunk)) > 0;) total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ContainerRead4096)->Arg(16 << 20);

}  // namespace
