#include "launch/BodySink.h"

#include <algorithm>

namespace launch {
namespace {

constexpr std::size_t kRingSize = 16;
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
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        return m_pushed - std::min(m_done[kWriter], m_done[kHasher]) < kRingSize || m_error != 0;
    });
    if (m_error != 0) return false;
    // No reader looks at this slot until m_pushed moves past it.
    std::vector<char>& slot = m_ring[m_pushed % kRingSize];
    lock.unlock();
    slot.assign(data, data + size);
    lock.lock();
    ++m_pushed;
    m_changed.notify_all();
    return true;
}

int BodySink::Finish() {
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
        if (m_done[who] == m_pushed) return;
        const std::vector<char>& chunk = m_ring[m_done[who] % kRingSize];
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
