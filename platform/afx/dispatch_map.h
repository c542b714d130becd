#pragma once
// Dispatch maps: one table per class of the dispatch members that script may call, built on
// the component layer's dispatch tables (argument checks and conversions are generated from
// the member functions). A class declares its map and lists it once:
//
//   class CMyCtrl : public COleControl {
//       DECLARE_DISPATCH_MAP()
//       BOOL SetTitle(const char* title);
//   };
//   BEGIN_DISPATCH_MAP(CMyCtrl, COleControl)
//       DISP_DESCRIBED(Iface::SetTitle, SetTitle)                    // types from the description
//       DISP_FUNCTION_ID(CMyCtrl, "Area", 7, Area, VT_R8, VTS_NONE)  // types from C++
//   END_DISPATCH_MAP()
//
// The map is built on first use and lives until the module is unloaded.

#include "platform/ole/dispatch_table.h"

namespace kavo::afx {

// A class's map seen without its type, as the control's IDispatch calls it.
class DispatchMap {
public:
    virtual ~DispatchMap() = default;
    virtual HRESULT getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const = 0;
    // `self` is the object the map belongs to (of the map's class or derived from it).
    virtual HRESULT invoke(void* self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argError) const = 0;
};

template <typename T> class DispatchMapOf final : public DispatchMap {
public:
    DispatchMapOf(std::initializer_list<ole::DispatchEntry<T>> entries) : m_table(entries) {}
    HRESULT getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const override {
        return m_table.getIDsOfNames(names, count, ids);
    }
    HRESULT invoke(void* self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) const override {
        return m_table.invoke(*static_cast<T*>(self), id, flags, params, result, exception,
                              argError);
    }

private:
    ole::DispatchTable<T> m_table;
};

} // namespace kavo::afx

#define DECLARE_DISPATCH_MAP()                                                                     \
public:                                                                                            \
    const kavo::afx::DispatchMap* GetDispatchMap() const override;                                 \
    void* GetDispatchSelf() override {                                                             \
        return this;                                                                               \
    }

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                                    \
    const kavo::afx::DispatchMap* theClass::GetDispatchMap() const {                               \
        using KavoDispatchClass = theClass;                                                        \
        static const kavo::afx::DispatchMapOf<theClass> map {

// A member with the identifier, name and types of a described member.
#define DISP_DESCRIBED(member, memberFxn)                                                          \
    kavo::ole::dispatchMethod<member, &KavoDispatchClass::memberFxn>(),
// A described property with a getter and a setter.
#define DISP_PROPERTY_DESCRIBED(member, getFxn, setFxn)                                            \
    kavo::ole::dispatchProperty<member, &KavoDispatchClass::getFxn, &KavoDispatchClass::setFxn>(),
// A method by identifier and name; the Automation types follow from the member function's
// C++ types (the listed types are for the reader).
#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams)         \
    kavo::ole::dispatchMethod<&theClass::pfnMember>(dispid, szExternalName),

#define END_DISPATCH_MAP()                                                                         \
    }                                                                                              \
    ;                                                                                              \
    return &map;                                                                                   \
    }
