#include "launch/BodySink.h"

#include <algorithm>

namespace launch {
namespace {

constexpr std::size_t kRingSize = 8;
// The network hands over whatever each read brought (often a few KiB); gathered into
// slots of this size, the readers wake once per slot instead of once per read. A slow
// body's slot is handed over after kSlotAge all the same, so that what arrived reaches
// the file (and survives a killed program) soon.
constexpr std::size_t kSlotBytes = 512 * 1024;
constexpr auto kSlotAge = std::chrono::milliseconds(20);
// Hand written data to the disk in steps of this size while the body is still arriving,
// so that the final flush finds little left to do.
constexpr std::uint64_t kWritebackStep = 8 * 1024 * 1024;

}  // namespace

BodySink::BodySink(platform::AtomicFile& file, platform::Sha256& sha)
    : m_file(file), m_sha(sha), m_ring(kRingSize) {
    for (int who = 0; who < kReaders; ++who)
        m_readers[who] = std::thread([this, who] { Read(static_cast<Reader>(who)); });
}

BodySink::~BodySink() {
    Finish();
}

bool BodySink::Push(const char* data, std::size_t size) {
    while (size > 0) {
        if (m_filling == nullptr) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] {
                return m_pushed - std::min(m_done[kWriter], m_done[kHasher]) < kRingSize ||
                       m_error != 0;
            });
            if (m_error != 0) return false;
            // No reader looks at this slot until m_pushed moves past it.
            m_filling = &m_ring[m_pushed % kRingSize];
            m_filling->clear();
            m_filling->reserve(kSlotBytes);
            m_filledSince = std::chrono::steady_clock::now();
        }
        const std::size_t take = std::min(size, kSlotBytes - m_filling->size());
        m_filling->insert(m_filling->end(), data, data + take);
        data += take;
        size -= take;
        const bool full = m_filling->size() == kSlotBytes;
        if ((full || std::chrono::steady_clock::now() - m_filledSince >= kSlotAge) && !Publish())
            return false;
    }
    return true;
}

bool BodySink::Publish() {
    std::lock_guard lock(m_mutex);
    m_filling = nullptr;
    ++m_pushed;
    m_changed.notify_all();
    return m_error == 0;
}

int BodySink::Finish() {
    if (m_filling != nullptr) Publish();
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
    }
    for (std::thread& reader : m_readers)
        if (reader.joinable()) reader.join();
    std::lock_guard lock(m_mutex);
    return m_error;
}

void BodySink::Read(Reader who) {
    std::uint64_t unflushed = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_done[who] < m_pushed || m_closing; });
        // Closing alone does not end a reader: it leaves only when no chunk is left.
        if (m_done[who] == m_pushed) return;
        const std::vector<char>& chunk = m_ring[m_done[who] % kRingSize];
        // After a failed write both readers still count the remaining chunks but skip the work.
        const bool failed = m_error != 0;
        lock.unlock();
        if (!failed) Process(who, chunk, &unflushed);
        lock.lock();
        ++m_done[who];
        m_changed.notify_all();
    }
}

void BodySink::Process(Reader who, const std::vector<char>& chunk, std::uint64_t* unflushed) {
    if (who == kHasher) {
        m_sha.Update(chunk.data(), chunk.size());
        return;
    }
    if (const platform::Result<void> written = m_file.Write(chunk.data(), chunk.size()); !written) {
        std::lock_guard lock(m_mutex);
        if (m_error == 0) m_error = written.Error().code;
        return;
    }
    *unflushed += chunk.size();
    if (*unflushed >= kWritebackStep) {
        m_file.StartWriteback();
        *unflushed = 0;
    }
}

}  // namespace launch
