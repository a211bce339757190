#include "platform/Sha256.h"

#include <windows.h>
// bcrypt.h needs windows.h first.
#include <bcrypt.h>

namespace platform {

// A hash object of the system's SHA-256 provider, which uses the processor's SHA
// instructions where it has them.
struct Sha256::Context {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~Context() {
        if (hash) BCryptDestroyHash(hash);
        if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

Sha256::Sha256() : m_context(std::make_unique<Context>()) {
    // The object's memory is the provider's own (a null buffer), freed with the handle.
    if (BCryptOpenAlgorithmProvider(&m_context->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) ==
        0)
        BCryptCreateHash(m_context->algorithm, &m_context->hash, nullptr, 0, nullptr, 0, 0);
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
    auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
    // BCryptHashData takes at most 4 GiB at a time.
    while (size > 0 && m_context->hash) {
        const ULONG piece = size > 0x80000000u ? 0x80000000u : static_cast<ULONG>(size);
        BCryptHashData(m_context->hash, bytes, piece, 0);
        bytes += piece;
        size -= piece;
    }
}

std::string Sha256::HexDigest() {
    if (!m_context->hash) return {};
    UCHAR digest[32];
    if (BCryptFinishHash(m_context->hash, digest, sizeof digest, 0) != 0) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const UCHAR byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

}  // namespace platform
