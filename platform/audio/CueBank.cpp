/*
 * Reads and writes cue banks: a bank file with a header, a cue table and inline wave data, plus an
 * optional stream file with the data of streamed cues. Load reads the files and hands the bytes to
 * Parse, which checks each cue's range once; ReadWaveData relies on that check and deciphers a cue
 * on demand. WriteBank is the mirror image, so field order, key derivation and choice of IV must
 * stay the same on both sides. The key itself is not stored, just a short check value that
 * AcceptsKey compares.
 */
#include "platform/audio/CueBank.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/Exception.h"

namespace Audio {

namespace {

constexpr char BankMagic[4] = {'C', 'U', 'E', 'B'};
constexpr char StreamMagic[4] = {'C', 'U', 'E', 'W'};
constexpr std::uint16_t Version = 1;
// 4 magic + 2 version + 2 flags + 4 sample rate + 4 cue count + 16 IV + 8 key check = 40 bytes.
constexpr std::size_t HeaderSize = 40;
constexpr std::string_view KeyCheckLabel = "cue-bank-key-check";

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    // pos stays at or below the size, so the subtraction cannot wrap, whereas pos + n could for a
    // huge n.
    void Need(std::size_t n) const {
        if (bytes.size() - pos < n) throw Sys::InvalidDataException("The cue bank is truncated.");
    }
    // Little-endian, for widths up to 8: the bytes 10 27 00 00 (hex) read as 0x2710 = 10000.
    std::uint64_t Uint(int width) {
        Need(static_cast<std::size_t>(width));
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(bytes[pos + i]) << (8 * i);
        pos += static_cast<std::size_t>(width);
        return v;
    }
};

void PutUint(std::vector<std::uint8_t>& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Byte by byte: g++ 12 warns falsely about range inserts of small arrays.
void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) out.push_back(p[i]);
}

// Frees the context on normal exit and on a throw. The allocation may yield null, which CtrApply
// tests; copying the struct would free the context twice.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// The cipher key is the first 16 bytes of the SHA-256 of the key text; changing this would make
// existing enciphered banks unreadable.
void DeriveKey(std::string_view key, std::uint8_t out[16]) {
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    std::memcpy(out, digest, 16);
}

// Hashes a fixed label together with the derived key and keeps 8 bytes. The bank header carries
// them, so a wrong key is noticed before wave data is deciphered.
void KeyCheck(const std::uint8_t aesKey[16], std::uint8_t out[8]) {
    std::vector<std::uint8_t> input(KeyCheckLabel.begin(), KeyCheckLabel.end());
    input.insert(input.end(), aesKey, aesKey + 16);
    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    SHA256(input.data(), input.size(), digest);
    std::memcpy(out, digest, 8);
}

// XORs data with the AES-128-CTR key stream that starts `offset` bytes into the stream of iv.
void CtrApply(const std::uint8_t aesKey[16], const std::uint8_t iv[16], std::uint64_t offset, std::uint8_t* data,
              std::size_t size) {
    if (size == 0) return;
    std::uint8_t counter[16];
    std::memcpy(counter, iv, 16);
    // Offset 4100 lies 256 blocks and 4 bytes into the stream: the loop below adds 256 to the
    // counter, which raises byte 14 by one, and 4 key stream bytes are then discarded through
    // skip.
    std::uint64_t blocks = offset / 16;
    for (int i = 15; i >= 0 && blocks != 0; --i) {  // 128-bit big-endian addition
        const unsigned sum = counter[i] + static_cast<unsigned>(blocks & 0xff);
        counter[i] = static_cast<std::uint8_t>(sum);
        blocks = (blocks >> 8) + (sum >> 8);
    }
    CipherCtx c;
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_128_ctr(), nullptr, aesKey, counter) != 1)
        throw Sys::CryptographicException("The audio cipher could not be set up.");
    int outLen = 0;
    std::uint8_t skip[16] = {};
    if (offset % 16 != 0 && EVP_EncryptUpdate(c.ctx, skip, &outLen, skip, static_cast<int>(offset % 16)) != 1)
        throw Sys::CryptographicException("The audio cipher failed.");
    std::size_t done = 0;
    while (done < size) {
        // EVP takes an int length, so large data goes in pieces of 1 MiB; the context keeps its
        // place in the key stream between them.
        const int chunk = static_cast<int>(std::min<std::size_t>(size - done, 1 << 20));
        if (EVP_EncryptUpdate(c.ctx, data + done, &outLen, data + done, chunk) != 1)
            throw Sys::CryptographicException("The audio cipher failed.");
        done += static_cast<std::size_t>(chunk);
    }
}

// Offsets in both areas start at 0, so a shared IV would use the same key stream twice. Flipping
// the top bit moves the counter 2^127 blocks away.
void StreamIv(const std::uint8_t iv[16], std::uint8_t out[16]) {
    std::memcpy(out, iv, 16);
    out[0] ^= 0x80;  // the stream file never reuses the bank file's key stream
}

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& file, std::uint64_t limit) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw Sys::FileNotFoundException("Cue bank file not found: " + file.string());
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw Sys::IOException("Cue bank file not readable: " + file.string());
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > limit) throw Sys::InvalidDataException("Cue bank file too large: " + file.string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Sys::IOException("Cue bank file not readable: " + file.string());
    return bytes;
}

}  // namespace

// Reads the bank file whole but takes just the magic and the size of the stream file; its wave
// data stays on disk until ReadWaveData.
std::shared_ptr<const CueBank> CueBank::Load(const std::filesystem::path& acbFile,
                                             const std::filesystem::path& awbFile) {
    const std::vector<std::uint8_t> acb = ReadWhole(acbFile, MaxBankBytes);
    std::optional<std::uint64_t> awbSize;
    if (!awbFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(awbFile, ec))
            throw Sys::FileNotFoundException("Stream file not found: " + awbFile.string());
        const auto size = std::filesystem::file_size(awbFile, ec);
        if (ec) throw Sys::IOException("Stream file not readable: " + awbFile.string());
        char magic[4] = {};
        std::ifstream in(awbFile, std::ios::binary);
        if (size < sizeof magic || !in.read(magic, sizeof magic) || std::memcmp(magic, StreamMagic, 4) != 0)
            throw Sys::InvalidDataException("Not a stream file: " + awbFile.string());
        // Cue offsets count from behind the magic, so its 4 bytes do not belong to the usable
        // area.
        awbSize = size - sizeof magic;
    }
    return Parse(acb, awbSize, awbFile);
}

// Reads the whole table first and checks the ranges afterwards, because the inline area begins
// where the table ends and its size is unknown before.
std::shared_ptr<const CueBank> CueBank::Parse(std::span<const std::uint8_t> acb, std::optional<std::uint64_t> awbSize,
                                              std::filesystem::path awbFile) {
    // The size test also covers the two memcpy calls for IV and key check, which do not go through
    // Need.
    if (acb.size() < HeaderSize || std::memcmp(acb.data(), BankMagic, 4) != 0)
        throw Sys::InvalidDataException("Not a cue bank.");
    Reader r{acb, 4};
    if (r.Uint(2) != Version) throw Sys::InvalidDataException("Unknown cue bank version.");
    const auto flags = r.Uint(2);
    auto bank = std::make_shared<CueBank>();
    bank->_enciphered = (flags & 1) != 0;
    bank->_sampleRate = static_cast<int>(r.Uint(4));
    if (bank->_sampleRate < 1 || bank->_sampleRate > 192000) throw Sys::InvalidDataException("Bad cue bank sample rate.");
    const auto count = r.Uint(4);
    // Tested before reserve, so that a false count in the header cannot ask for huge memory.
    if (count > MaxCues) throw Sys::InvalidDataException("Too many cues in the cue bank.");
    std::memcpy(bank->_iv, acb.data() + r.pos, 16);
    r.pos += 16;
    std::memcpy(bank->_keyCheck, acb.data() + r.pos, 8);
    r.pos += 8;
    bank->_cues.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        CueEntry cue;
        const auto nameLength = static_cast<std::size_t>(r.Uint(2));
        if (nameLength == 0) throw Sys::InvalidDataException("A cue without a name.");
        r.Need(nameLength);
        cue.name.assign(reinterpret_cast<const char*>(acb.data() + r.pos), nameLength);
        r.pos += nameLength;
        cue.lengthMs = static_cast<std::int64_t>(r.Uint(4));
        const auto storage = r.Uint(1);
        if (storage > 1) throw Sys::InvalidDataException("Bad cue storage kind.");
        cue.streamed = storage == 1;
        cue.offset = r.Uint(8);
        cue.size = r.Uint(8);
        bank->_cues.push_back(std::move(cue));
    }
    const std::uint64_t inlineSize = acb.size() - r.pos;
    for (const CueEntry& cue : bank->_cues) {
        if (cue.streamed && !awbSize) throw Sys::InvalidDataException("Cue " + cue.name + " needs the stream file.");
        const std::uint64_t area = cue.streamed ? *awbSize : inlineSize;
        // Comparing with area - offset avoids a sum that could wrap in 64 bits. With area 100 and
        // offset 90, size 10 passes and size 20 is refused.
        if (cue.offset > area || cue.size > area - cue.offset)
            throw Sys::InvalidDataException("Cue " + cue.name + " lies outside its file.");
    }
    bank->_inline.assign(acb.begin() + static_cast<std::ptrdiff_t>(r.pos), acb.end());
    bank->_awbFile = std::move(awbFile);
    return bank;
}

// Returns the first match when a name occurs twice. The pointer is into this bank and is valid as
// long as the bank lives.
const CueEntry* CueBank::Find(std::string_view name) const {
    for (const CueEntry& cue : _cues)
        if (cue.name == name) return &cue;
    return nullptr;
}

std::vector<std::string> CueBank::CueNames() const {
    std::vector<std::string> names;
    names.reserve(_cues.size());
    for (const CueEntry& cue : _cues) names.push_back(cue.name);
    return names;
}

// A plain bank takes any key, even an empty one. An enciphered bank refuses an empty key, matching
// WriteBank, where an empty key means no enciphering.
bool CueBank::AcceptsKey(std::string_view key) const {
    if (!_enciphered) return true;
    if (key.empty()) return false;
    std::uint8_t aesKey[16], check[8];
    DeriveKey(key, aesKey);
    KeyCheck(aesKey, check);
    return std::memcmp(check, _keyCheck, 8) == 0;
}

// The cue must come from this bank, because its range was checked by Parse and is not checked
// again.
std::vector<std::uint8_t> CueBank::ReadWaveData(const CueEntry& cue, std::string_view key) const {
    if (_enciphered && !AcceptsKey(key))
        throw Sys::CryptographicException("The decrypter key does not open this cue bank.");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(cue.size));
    if (data.empty()) return data;  // a cue without data: nothing to copy, read or decipher
    if (!cue.streamed) {
        std::memcpy(data.data(), _inline.data() + cue.offset, data.size());
    } else {
        std::ifstream in(_awbFile, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(4 + cue.offset));
        if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
            throw Sys::IOException("Stream file not readable: " + _awbFile.string());
    }
    if (_enciphered) {
        std::uint8_t aesKey[16], iv[16];
        DeriveKey(key, aesKey);
        if (cue.streamed) StreamIv(_iv, iv); else std::memcpy(iv, _iv, 16);
        // The cue's offset in its area is also its place in the key stream, so a cue can be
        // deciphered without the ones before it.
        CtrApply(aesKey, iv, cue.offset, data.data(), data.size());
    }
    return data;
}

// An empty key writes a plain bank; its IV and check fields stay zero, which keeps the header at
// 40 bytes.
BankFiles WriteBank(const std::vector<BankCue>& cues, int sampleRate, std::string_view key) {
    if (cues.size() > CueBank::MaxCues) throw Sys::ArgumentException("Too many cues.");
    const bool encipher = !key.empty();
    std::uint8_t iv[16] = {}, check[8] = {}, aesKey[16] = {};
    if (encipher) {
        // A new random IV for each enciphered bank keeps two banks with the same key from sharing
        // a key stream.
        if (RAND_bytes(iv, sizeof iv) != 1) throw Sys::CryptographicException("No random IV.");
        DeriveKey(key, aesKey);
        KeyCheck(aesKey, check);
    }
    BankFiles files;
    std::vector<std::uint8_t> inlineArea, streamArea;
    std::vector<std::uint8_t>& acb = files.acb;
    PutBytes(acb, BankMagic, 4);
    PutUint(acb, Version, 2);
    PutUint(acb, encipher ? 1 : 0, 2);
    PutUint(acb, static_cast<std::uint64_t>(sampleRate), 4);
    PutUint(acb, cues.size(), 4);
    PutBytes(acb, iv, 16);
    PutBytes(acb, check, 8);
    for (const BankCue& cue : cues) {
        if (cue.name.empty() || cue.name.size() > 0xffff) throw Sys::ArgumentException("Bad cue name.");
        std::vector<std::uint8_t>& area = cue.streamed ? streamArea : inlineArea;
        // Two inline cues of 100 and 50 bytes get offsets 0 and 100; the second is enciphered from
        // key stream byte 100, that is block 6, byte 4.
        const std::uint64_t offset = area.size();
        area.insert(area.end(), cue.data.begin(), cue.data.end());
        if (encipher) {
            std::uint8_t useIv[16];
            if (cue.streamed) StreamIv(iv, useIv); else std::memcpy(useIv, iv, 16);
            CtrApply(aesKey, useIv, offset, area.data() + offset, cue.data.size());
        }
        PutUint(acb, cue.name.size(), 2);
        PutBytes(acb, cue.name.data(), cue.name.size());
        PutUint(acb, static_cast<std::uint64_t>(cue.lengthMs), 4);
        PutUint(acb, cue.streamed ? 1 : 0, 1);
        PutUint(acb, offset, 8);
        PutUint(acb, cue.data.size(), 8);
    }
    acb.insert(acb.end(), inlineArea.begin(), inlineArea.end());
    if (std::any_of(cues.begin(), cues.end(), [](const BankCue& c) { return c.streamed; })) {
        PutBytes(files.awb, StreamMagic, 4);
        files.awb.insert(files.awb.end(), streamArea.begin(), streamArea.end());
    }
    return files;
}

void WriteBankFiles(const std::filesystem::path& acbFile, const std::filesystem::path& awbFile,
                    const std::vector<BankCue>& cues, int sampleRate, std::string_view key) {
    BankFiles files = WriteBank(cues, sampleRate, key);
    // Load demands the magic from a stream file it is given, so a named stream file without
    // streamed cues still gets one.
    if (files.awb.empty() && !awbFile.empty()) PutBytes(files.awb, StreamMagic, 4);
    auto write = [](const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw Sys::IOException("Cannot write " + file.string());
    };
    write(acbFile, files.acb);
    if (!awbFile.empty()) write(awbFile, files.awb);
}

}  // namespace Audio
