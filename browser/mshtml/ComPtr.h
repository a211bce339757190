#pragma once
// An owned reference to a COM interface: released when the owner goes.

#include <unknwn.h>

#include <utility>

namespace mshtml {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes a reference that the caller already holds.
    static ComPtr Adopt(T* p) {
        ComPtr owner;
        owner.m_p = p;
        return owner;
    }
    // Adds a reference of its own.
    explicit ComPtr(T* p) : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For a call that hands out a new reference.
    T** Out() {
        Reset();
        return &m_p;
    }

    // The same object's interface U, or none.
    template <typename U>
    ComPtr<U> As(REFIID iid) const {
        ComPtr<U> other;
        if (m_p) m_p->QueryInterface(iid, reinterpret_cast<void**>(other.Out()));
        return other;
    }

private:
    T* m_p = nullptr;
};

}  // namespace mshtml
