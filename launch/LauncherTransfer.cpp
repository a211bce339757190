/*
 * Downloads one file over HTTP into a temporary file and moves it to its target path only when its
 * SHA-256 digest matches. Run makes up to three requests through Perform. During each, the
 * transport calls Session, which checks the head, stores the body through a BodySink and records
 * why it stopped; then Judge picks one error and Settle decides what is kept. The temporary file,
 * m_sha and m_written must describe the same leading bytes of the body, because the next Run
 * resumes at m_written.
 */
#include "launch/LauncherTransfer.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "launch/BodySink.h"
#include "platform/AsciiText.h"
#include "platform/ReadOnlyFile.h"

namespace launch {
namespace {

constexpr unsigned kRunnable = 0755;

TransferError FromHttp(platform::HttpError error) {
    using platform::HttpError;
    switch (error) {
        case HttpError::NameNotResolved:
            return TransferError::NameNotResolved;
        case HttpError::ConnectFailed:
            return TransferError::ConnectFailed;
        case HttpError::TimedOut:
            return TransferError::TimedOut;
        case HttpError::ConnectionReset:
            return TransferError::ConnectionReset;
        case HttpError::Truncated:
            return TransferError::Truncated;
        case HttpError::TooManyRedirects:
            return TransferError::TooManyRedirects;
        case HttpError::UnsupportedAddress:
            return TransferError::UnsupportedAddress;
        case HttpError::Certificate:
            return TransferError::Certificate;
        case HttpError::TooLarge:
            return TransferError::TooLarge;
        default:
            return TransferError::Network;
    }
}

// Whether a 206 answer's range starts at offset ("bytes N-M/T").
bool RangeStartsAt(const platform::HttpHead& head, std::uint64_t offset) {
    // The dash ends the number, so that offset 100 does not match a longer one: "bytes 100-" is
    // not the beginning of "bytes 1000-1999/2000".
    return head.contentRange && platform::StartsWithIgnoringAsciiCase(
                                    *head.contentRange, "bytes " + std::to_string(offset) + "-");
}

// The transport failed: what arrived before is still good for a resumed request.
bool BrokeOff(TransferError error) {
    // Wider than IsRetryable: NameNotResolved, ConnectFailed and Network are not retried there,
    // yet the bytes are kept here for another Run.
    switch (error) {
        case TransferError::NameNotResolved:
        case TransferError::ConnectFailed:
        case TransferError::TimedOut:
        case TransferError::ConnectionReset:
        case TransferError::Truncated:
        case TransferError::Network:
            return true;
        default:
            return false;
    }
}

}  // namespace

const char* TransferErrorName(TransferError error) {
    switch (error) {
        case TransferError::None:
            return "none";
        case TransferError::HttpStatus:
            return "HTTP status";
        case TransferError::NameNotResolved:
            return "name not resolved";
        case TransferError::ConnectFailed:
            return "connection refused or unreachable";
        case TransferError::TimedOut:
            return "timed out";
        case TransferError::ConnectionReset:
            return "connection reset";
        case TransferError::Truncated:
            return "truncated";
        case TransferError::TooManyRedirects:
            return "too many redirects";
        case TransferError::UnsupportedAddress:
            return "unsupported address";
        case TransferError::Certificate:
            return "certificate refused";
        case TransferError::Network:
            return "network error";
        case TransferError::Empty:
            return "empty body";
        case TransferError::TooLarge:
            return "too large";
        case TransferError::DigestMismatch:
            return "digest mismatch";
        case TransferError::NoSpace:
            return "no space";
        case TransferError::File:
            return "file error";
        case TransferError::Cancelled:
            return "cancelled";
    }
    return "unknown";
}

// One request's answer, as the transport hands it over.
class LauncherTransfer::Session : public platform::HttpReceiver {
public:
    Session(LauncherTransfer& owner, TransferObserver* observer, std::uint64_t from)
        : owner(owner), observer(observer), offset(from) {}

    LauncherTransfer& owner;
    TransferObserver* observer = nullptr;
    std::uint64_t offset = 0;      // where this answer's body lies in the file
    std::optional<BodySink> sink;  // once the answer's body is being stored
    std::uint64_t received = 0;
    std::uint64_t announced = 0;  // this answer's body length, as announced; 0: unknown
    bool rangeRefused = false;    // a resumed request was not answered with the rest
    TransferResult failure;       // set when this side stopped the transfer

    // The whole body's size, the bytes before this answer's included; 0 while unknown.
    std::uint64_t Whole() const { return announced > 0 ? offset + announced : 0; }

    bool Stop(TransferError error, int fileError = 0) {
        failure.error = error;
        failure.fileError = fileError;
        return false;
    }

    // Whether the answer's body is stored, and from where. Only a 200 body, or the rest
    // asked for, is.
    bool OnHead(const platform::HttpHead& head) override {
        announced = head.length;
        if (offset > 0 &&
            (head.status == 416 || (head.status == 206 && !RangeStartsAt(head, offset)))) {
            rangeRefused = true;
            return false;
        }
        if (head.status == 200) {
            // A 200 to a resumed request brings the whole body, so the offset drops to 0 and the
            // part stored before is discarded below.
            offset = 0;
        } else if (head.status != 206 || offset == 0) {
            failure.httpStatus = head.status;
            return Stop(TransferError::HttpStatus);
        }
        if (!CheckSpace()) return false;
        if (offset == 0) {
            owner.StartOver();
            if (const platform::Result<void> opened = owner.m_file.Open(); !opened)
                return Stop(TransferError::File, opened.Error().code);
        }
        // The sink exists only once a body is accepted. OnBody relies on it, and Perform and Judge
        // take its absence to mean that nothing was stored.
        sink.emplace(owner.m_file, *owner.m_sha);
        return true;
    }

    // Before the first byte is written: room for what the server announced.
    bool CheckSpace() {
        // Without an announced length or a figure for the free space the transfer goes on; a disk
        // that fills up later shows as ENOSPC from the sink's Finish.
        const std::optional<std::uint64_t> free = owner.m_file.FreeSpace();
        if (announced == 0 || !free || *free >= announced) return true;
        // The whole size, not just the rest, because Settle drops the stored part on this error.
        // With 30 MB kept and 70 MB announced, this is 100 MB.
        failure.bytesNeeded = Whole();
        failure.bytesFree = *free;
        return Stop(TransferError::NoSpace);
    }

    bool OnBody(const char* data, std::size_t size) override {
        if (owner.m_cancelled.load()) return Stop(TransferError::Cancelled);
        // Bytes kept from earlier attempts count too, and the test precedes the push so that an
        // oversized chunk is not stored. With a limit of 100, 60 kept and 30 received, 10 more
        // pass and 11 stop the transfer.
        if (offset + received + size > owner.m_limits.maxBytes)
            return Stop(TransferError::TooLarge);
        // The sink's own error comes out of Finish.
        if (!sink->Push(data, size)) return Stop(TransferError::File);
        // Counted only after a successful push, because Settle makes offset + received the next
        // resume point.
        received += size;
        return true;
    }

    bool OnProgress(std::uint64_t now, std::uint64_t total) override {
        // Both numbers cover this answer alone, and the offset makes them count for the whole
        // file: at offset 30, 20 of 70 becomes 50 of 100.
        if (observer != nullptr) observer->OnProgress(offset + now, total > 0 ? offset + total : 0);
        return !owner.m_cancelled.load() || Stop(TransferError::Cancelled);
    }
};

LauncherTransfer::LauncherTransfer(std::string url, std::string targetPath,
                                   std::string expectedSha256, TransferLimits limits)
    : LauncherTransfer(std::move(url), std::move(targetPath), std::move(expectedSha256), limits,
                       platform::HttpTransport::System()) {}

// The expected digest is brought to lower case once here, because Judge compares it with HexDigest
// by plain equality.
LauncherTransfer::LauncherTransfer(std::string url, std::string targetPath,
                                   std::string expectedSha256, TransferLimits limits,
                                   platform::HttpTransport& http)
    : m_url(std::move(url)),
      m_expectedSha256(platform::AsciiLower(std::move(expectedSha256))),
      m_limits(limits),
      m_http(http),
      m_file(std::move(targetPath)) {}

// Resets file, hash and count together. A hash kept over a discarded file would spoil the next
// digest, and m_fromLeftover falls too because none of the leftover's bytes remain.
void LauncherTransfer::StartOver() {
    m_fromLeftover = false;
    m_file.Discard();
    m_sha = std::make_unique<platform::Sha256>();
    m_written = 0;
}

// Takes up the temporary file a former run of the program left. Its hash state is gone, so the
// kept bytes are read again in 64 KiB chunks to rebuild it: 150,000 bytes take reads of 65,536,
// 65,536 and 18,928.
bool LauncherTransfer::AdoptLeftover() {
    const std::uint64_t size = m_file.AdoptLeftover();
    if (size == 0) return false;
    auto sha = std::make_unique<platform::Sha256>();
    const platform::ReadOnlyFile kept(m_file.TempPath());
    std::vector<char> chunk(std::size_t{1} << 16);
    // A leftover that already reaches maxBytes does not enter the loop and is discarded by
    // StartOver, as is one that cannot be read to its end.
    for (std::uint64_t at = 0; at < size && size < m_limits.maxBytes;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
        if (!kept.ReadAt(at, chunk.data(), n)) break;
        sha->Update(chunk.data(), n);
        at += n;
        if (at < size) continue;
        m_sha = std::move(sha);
        m_written = size;
        return true;
    }
    StartOver();
    return false;
}

TransferResult LauncherTransfer::Run(TransferObserver* observer) {
    // The search happens once per object. Later calls resume from m_written, which this object has
    // kept up itself.
    if (!std::exchange(m_leftoverLookedFor, true) && m_written == 0)
        m_fromLeftover = AdoptLeftover();
    // Taken before the answer is judged: a failed digest starts over.
    const bool fromLeftover = m_fromLeftover;
    std::optional<TransferResult> answer = Perform(m_written, observer);
    if (!answer) {
        // The server would not send the rest: the whole body, from a fresh file.
        StartOver();
        // From offset 0 Perform does return a result, since a refused range needs an offset above
        // 0; answer can be dereferenced from here on.
        answer = Perform(0, observer);
    }
    // What a killed program left was of another version of the file: once more, whole.
    if (fromLeftover && answer->error == TransferError::DigestMismatch)
        answer = Perform(0, observer);
    return *answer;
}

// Makes one request and returns its settled result, or nullopt when a resumed request did not get
// the rest. Judge and Settle are then skipped, and Run starts over.
std::optional<TransferResult> LauncherTransfer::Perform(std::uint64_t offset,
                                                        TransferObserver* observer) {
    Session session(*this, observer, offset);
    const platform::HttpResult answer = m_http.Get({m_url, offset, m_limits}, session);
    TransferResult result;
    result.httpStatus = answer ? *answer : answer.Error().status;
    result.bytes = session.received;
    // Must come before Judge: a failed push records File without a code, and only Finish tells the
    // actual error, such as ENOSPC.
    const int writeError = session.sink ? session.sink->Finish() : 0;
    if (session.rangeRefused || (offset > 0 && !session.sink && answer &&
                                 (result.httpStatus == 416 || result.httpStatus == 206)))
        return std::nullopt;

    Judge(session, answer, writeError, &result);
    // Only the HTTP layer's own failures have its description to show.
    if (!answer && writeError == 0 && session.failure.error == TransferError::None)
        result.detail = answer.Error().detail;
    Settle(session, &result);
    return result;
}

// Picks one error when several are present. A write error and this side's own reason come before
// the transport's, which may only reflect that a callback refused to go on. The digest is compared
// only when nothing earlier failed, and Commit runs inside the last condition, so the file reaches
// its target only after the digest matched.
void LauncherTransfer::Judge(const Session& session, const platform::HttpResult& answer,
                             int writeError, TransferResult* result) {
    if (writeError == ENOSPC) {
        result->error = TransferError::NoSpace;
        result->bytesNeeded = session.Whole();
        result->bytesFree = m_file.FreeSpace().value_or(0);
    } else if (writeError != 0) {
        result->error = TransferError::File;
        result->fileError = writeError;
    } else if (session.failure.error != TransferError::None) {
        result->error = session.failure.error;
        result->fileError = session.failure.fileError;
        result->bytesNeeded = session.failure.bytesNeeded;
        result->bytesFree = session.failure.bytesFree;
    } else if (!answer) {
        result->error = FromHttp(answer.Error().error);
    } else if (!session.sink && result->httpStatus != 200) {
        result->error = TransferError::HttpStatus;
    } else if (!session.sink) {
        result->error = TransferError::Empty;
    } else if (m_sha->HexDigest() != m_expectedSha256) {
        result->error = TransferError::DigestMismatch;
    } else if (const platform::Result<void> placed = m_file.Commit(kRunnable); !placed) {
        result->error = TransferError::File;
        result->fileError = placed.Error().code;
    }
}

void LauncherTransfer::Settle(const Session& session, TransferResult* result) {
    if (result->error == TransferError::None) {
        result->detail.clear();
        m_sha.reset();
        // The counted bytes now lie at the target, so a later Run must not resume from them.
        m_written = 0;
        return;
    }
    if (result->error == TransferError::File) result->detail = m_file.Target();
    if (result->error == TransferError::NoSpace) result->detail = m_file.Directory();
    if (BrokeOff(result->error)) {
        // Without a sink nothing was added, and m_written stays as it was. With 30 MB kept and 20
        // MB received before the break, the next Run asks from 50 MB on.
        if (session.sink) m_written = session.offset + session.received;
    } else {
        StartOver();
    }
}

}  // namespace launch
