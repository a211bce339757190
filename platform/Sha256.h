#pragma once
// Incremental SHA-256, as lower-case hex. On Linux backed by libcrypto, whose SHA-256 uses
// the processor's SHA instructions where present: several times the speed of GLib's
// GChecksum, which would otherwise bound the launcher download.

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const void* data, std::size_t size);
    // The digest of everything given so far; ends the computation.
    std::string HexDigest();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}  // namespace platform
