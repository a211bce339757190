#pragma once
// Owners of Win32 handles: each closes its handle once, when it goes.

#include <windows.h>

#include <utility>

namespace platform::win32 {

// A handle closed with `Close`; `Invalid` is the value that holds nothing (the API decides:
// CreateFileW fails with INVALID_HANDLE_VALUE, CreateMutexW with null).
template <typename H, auto Close, auto Invalid>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H handle) : m_handle(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    H Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Invalid(); }
    H Release() { return std::exchange(m_handle, Invalid()); }
    void Reset(H handle = Invalid()) {
        if (*this) Close(m_handle);
        m_handle = handle;
    }

private:
    H m_handle = Invalid();
};

template <typename H>
H NullOf() {
    return nullptr;
}

inline HANDLE InvalidHandle() {
    return INVALID_HANDLE_VALUE;
}

// Kernel objects that fail as null (processes, threads, mutexes, events).
using KernelHandle = UniqueHandle<HANDLE, CloseHandle, NullOf<HANDLE>>;
// Files and find handles, which fail as INVALID_HANDLE_VALUE.
using FileHandle = UniqueHandle<HANDLE, CloseHandle, InvalidHandle>;

}  // namespace platform::win32
