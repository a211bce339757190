#pragma once
// Where a download's body goes: chunks handed over on the network thread are gathered
// into large slots, which one worker thread writes to the file and another hashes, so
// receiving, writing and hashing all overlap. The slots form a small ring of reused
// buffers: memory does not grow with the body, and a full ring holds the network back.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Sha256.h"

namespace launch {

class BodySink {
public:
    // file must be open; it and sha, which takes every byte pushed, must outlive the sink.
    BodySink(platform::AtomicFile& file, platform::Sha256& sha);
    ~BodySink();
    BodySink(const BodySink&) = delete;
    BodySink& operator=(const BodySink&) = delete;

    // Queues a copy of the bytes, waiting while the ring is full. False once a write has
    // failed: the rest of the body is of no use then. Called on one thread, as Finish.
    bool Push(const char* data, std::size_t size);
    // Waits until everything queued is written and hashed; returns 0 or the failed
    // write's errno.
    int Finish();

private:
    // The ring's two readers; each takes every chunk, in order.
    enum Reader { kWriter, kHasher, kReaders };

    // Hands the slot being filled to the readers; false once a write has failed.
    bool Publish();
    void Read(Reader who);
    void Process(Reader who, const std::vector<char>& chunk, std::uint64_t* unflushed);

    platform::AtomicFile& m_file;
    platform::Sha256& m_sha;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::vector<char>> m_ring;
    std::vector<char>* m_filling = nullptr;  // the pusher's slot, not yet handed over
    std::chrono::steady_clock::time_point m_filledSince;
    std::uint64_t m_pushed = 0;           // chunks handed over so far
    std::uint64_t m_done[kReaders] = {};  // chunks each reader is through with
    bool m_closing = false;
    int m_error = 0;
    std::thread m_readers[kReaders];
};

}  // namespace launch
