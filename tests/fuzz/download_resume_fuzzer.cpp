// The download's resume and range logic against a local server whose answers the input
// scripts, attempt by attempt, after a temporary file that a killed program may have left
// (the first part of the file, or other bytes). Whatever the server does, a success leaves
// exactly the published file and no other, a failure leaves no file at all, and a server
// that only tells the truth (whole answers, true ranges, connections that break off)
// never makes the digest fail.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "launch/DownloadRetry.h"
#include "launch/LauncherTransfer.h"
#include "platform/Sha256.h"
#include "support/HttpServer.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kObject = "/halvexdir/vkr_web/sorvan_vkr_launch_1.exe";

const fs::path& Dir() {
    static const fs::path dir = FuzzDirectory("resume");
    return dir;
}

testsupport::HttpServer& Server() {
    static testsupport::HttpServer server;
    return server;
}

std::string Hex(const std::string& body) {
    platform::Sha256 sha;
    sha.Update(body.data(), body.size());
    return sha.HexDigest();
}

// The offset a "Range: bytes=N-" asks for; 0 without one.
std::size_t RangeStart(const testsupport::HttpRequest& r) {
    const std::string range = r.Header("Range");
    if (range.rfind("bytes=", 0) != 0) return 0;
    return static_cast<std::size_t>(std::strtoull(range.c_str() + 6, nullptr, 10));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;  // at least one attempt
    for (const auto& e : fs::directory_iterator(Dir())) fs::remove_all(e.path());
    // The published file: a few kilobytes that depend on the first byte.
    std::string body(1024 + data[0] * 32, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>((i * 131 + data[0]) % 251);
    // What a killed program left: nothing, the first part, or other bytes.
    const std::size_t leftLength = data[1] * body.size() / 256;
    if (leftLength > 0) {
        std::string left = body.substr(0, leftLength);
        if (data[2] & 1) left.assign(leftLength, 'L');
        std::ofstream(Dir() / ".sorvan_vkr_launch.exe.k1LLed", std::ios::binary) << left;
    }
    const fs::path target = Dir() / "sorvan_vkr_launch.exe";
    testsupport::HttpServer& server = Server();
    bool truthful = true;
    launch::TransferResult result;
    {
        launch::LauncherTransfer transfer(server.Url(kObject), target.string(), Hex(body),
                                          launch::TransferLimits{});
        // Then one byte for each attempt: what the server does this time.
        for (std::size_t i = 3; i < size && i < 3 + 4; ++i) {
            const unsigned how = data[i] % 6;
            const std::size_t cut = (data[i] >> 3) * body.size() / 32;
            switch (how) {
                case 0:  // the whole, or the range asked for
                    server.Serve(kObject, body);
                    break;
                case 1:  // breaks off after cut bytes
                    server.ServeTruncated(kObject, body.substr(0, cut), body.size());
                    break;
                case 2:  // a status
                    server.ServeStatus(kObject, (data[i] & 8) ? 404 : 503);
                    break;
                case 3:  // a range that starts elsewhere than asked
                    truthful = false;
                    server.Handle(kObject, [body, cut](const testsupport::HttpRequest& r) {
                        const std::size_t from = std::min(body.size() - 1, RangeStart(r) + cut + 1);
                        return testsupport::PartialContent(body, from);
                    });
                    break;
                case 4:  // other bytes than the published ones
                    truthful = false;
                    server.Serve(kObject, std::string(body.size(), 'X'));
                    break;
                default:  // a range the server cannot give
                    server.ServeStatus(kObject, 416);
                    break;
            }
            result = transfer.Run();
            if (result.Succeeded() || !launch::IsRetryable(result.error)) break;
        }
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(Dir()))
        left.push_back(e.path().filename().string());
    if (result.Succeeded()) {
        FUZZ_CHECK(left == std::vector<std::string>{"sorvan_vkr_launch.exe"});
        FUZZ_CHECK(FuzzReadFile(target) == body);
    } else {
        FUZZ_CHECK(left.empty());
    }
    if (truthful) FUZZ_CHECK(result.error != launch::TransferError::DigestMismatch);
    return 0;
}
