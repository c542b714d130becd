#pragma once
// Interface maps: a class library object exposes further COM interfaces through nested
// interface objects, each a member of the object that forwards its IUnknown to the object's
// external reference counting:
//
//   class CMyCtrl : public COleControl {
//       BEGIN_INTERFACE_PART(ObjectSafety, IObjectSafety)
//           HRESULT GetInterfaceSafetyOptions(REFIID, DWORD*, DWORD*) override;
//           HRESULT SetInterfaceSafetyOptions(REFIID, DWORD, DWORD) override;
//       END_INTERFACE_PART(ObjectSafety)
//       DECLARE_INTERFACE_MAP()
//   };
//   BEGIN_INTERFACE_MAP(CMyCtrl, COleControl)
//       INTERFACE_PART(CMyCtrl, IID_IObjectSafety, ObjectSafety)
//   END_INTERFACE_MAP()
//
// Inside a method of the nested object, METHOD_PROLOGUE(CMyCtrl, ObjectSafety) gives pThis,
// the containing object, and switches to the module state of the object's module.

#include "platform/afx/module_state.h"
#include "platform/ole/unknown.h"

#define BEGIN_INTERFACE_PART(localClass, baseInterface)                                            \
    class X##localClass : public baseInterface {                                                   \
    public:                                                                                        \
        explicit X##localClass(void* outer) : m_pOuter(outer) {}                                   \
        HRESULT QueryInterface(REFIID iid, void** object) override;                                \
        ULONG AddRef() override;                                                                   \
        ULONG Release() override;                                                                  \
        void* m_pOuter;

#define END_INTERFACE_PART(localClass)                                                             \
    }                                                                                              \
    m_x##localClass{this};                                                                         \
    friend class X##localClass;

// The three IUnknown methods of a nested object, forwarding to the containing object.
#define IMPLEMENT_INTERFACE_PART_UNKNOWN(theClass, localClass)                                     \
    HRESULT theClass::X##localClass::QueryInterface(REFIID iid, void** object) {                   \
        METHOD_PROLOGUE(theClass, localClass);                                                     \
        return pThis->ExternalQueryInterface(&iid, object);                                        \
    }                                                                                              \
    ULONG theClass::X##localClass::AddRef() {                                                      \
        METHOD_PROLOGUE(theClass, localClass);                                                     \
        return pThis->ExternalAddRef();                                                            \
    }                                                                                              \
    ULONG theClass::X##localClass::Release() {                                                     \
        METHOD_PROLOGUE(theClass, localClass);                                                     \
        return pThis->ExternalRelease();                                                           \
    }

#define METHOD_PROLOGUE(theClass, localClass)                                                      \
    theClass* pThis = static_cast<theClass*>(m_pOuter);                                            \
    AFX_MANAGE_STATE(pThis->m_pModuleState)

#define METHOD_PROLOGUE_EX(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

// The map is a virtual lookup: each class answers its own parts, then asks its base.
#define DECLARE_INTERFACE_MAP()                                                                    \
public:                                                                                            \
    IUnknown* GetInterfaceFromMap(REFIID kavoIid) override;

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                                   \
    IUnknown* theClass::GetInterfaceFromMap(REFIID kavoIid) {                                      \
        using KavoMapBase = baseClass;

#define INTERFACE_PART(theClass, iid, localClass)                                                  \
    if (kavoIid == (iid))                                                                          \
        return &m_x##localClass;

#define END_INTERFACE_MAP()                                                                        \
    return KavoMapBase::GetInterfaceFromMap(kavoIid);                                              \
    }
