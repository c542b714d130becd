#pragma once
// ComPtr<T>: holds one reference to an interface. How a raw pointer enters is explicit:
// adopt() takes over a reference the caller already owns (an out-parameter, a factory
// result); retain() adds a reference of its own. Copies add a reference, moves transfer it,
// destruction and reset() release it.

#include "platform/ole/unknown.h"

#include <utility>

namespace kavo::ole {

template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : m_p(other.m_p) { addRef(); }
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }

    static ComPtr adopt(T* p) {
        ComPtr result;
        result.m_p = p;
        return result;
    }
    static ComPtr retain(T* p) {
        ComPtr result;
        result.m_p = p;
        result.addRef();
        return result;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Releases the held reference (if any).
    void reset() {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Gives up the reference without releasing it; the caller now owns it.
    T* detach() { return std::exchange(m_p, nullptr); }
    // Releases what is held and returns the slot for an out-parameter that fills it.
    T** put() {
        reset();
        return &m_p;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    // QueryInterface for U; empty when the object does not have it.
    template <typename U> ComPtr<U> query() const {
        ComPtr<U> result;
        if (m_p)
            m_p->QueryInterface(U::kIid, result.putVoid());
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }

private:
    void addRef() {
        if (m_p)
            m_p->AddRef();
    }
    T* m_p = nullptr;
};

} // namespace kavo::ole
