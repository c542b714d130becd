#pragma once
// The root interfaces: IUnknown and IClassFactory, as C++ abstract classes with Windows'
// method order. Every interface carries its identifier as the static member kIid.

#include "platform/ole/guid.h"

struct IUnknown {
    static constexpr IID kIid = kavo::ole::guid("{00000000-0000-0000-C000-000000000046}");
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
    static constexpr IID kIid = kavo::ole::guid("{00000001-0000-0000-C000-000000000046}");
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};
using LPCLASSFACTORY = IClassFactory*;

constexpr IID IID_IUnknown = IUnknown::kIid;
constexpr IID IID_IClassFactory = IClassFactory::kIid;
