#pragma once
// ComObject<Derived, Interfaces...>: reference counting and QueryInterface for a class that
// implements the listed interfaces. The object starts with one reference, owned by whoever
// created it (wrap it with ComPtr<I>::adopt), and deletes itself when the last one goes.
// A derived class answers further interface identifiers (for example its described dispatch
// interface) by defining a public `IUnknown* queryExtra(REFIID)` returning an unreferenced
// pointer.

#include "platform/ole/com_ptr.h"

#include <atomic>
#include <tuple>

namespace kavo::ole {

template <typename Derived, typename... Interfaces> class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "a component implements at least one interface");
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        IUnknown* found = nullptr;
        if (iid == IID_IUnknown)
            found = static_cast<First*>(this);
        else
            ((found = found ? found : match<Interfaces>(iid)), ...);
        if (!found)
            found = static_cast<Derived*>(this)->queryExtra(iid);
        if (!found)
            return E_NOINTERFACE;
        found->AddRef();
        *object = found;
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // The object as its first interface (for handing out with ComPtr).
    First* primary() { return static_cast<First*>(this); }

    // Further interfaces of the derived class (hidden there; public so that this base can
    // call it). The pointer is returned without a reference.
    IUnknown* queryExtra(REFIID) { return nullptr; }

private:
    template <typename I> IUnknown* match(REFIID iid) {
        return iid == I::kIid ? static_cast<I*>(this) : nullptr;
    }

    std::atomic<ULONG> m_references{1};
};

} // namespace kavo::ole
