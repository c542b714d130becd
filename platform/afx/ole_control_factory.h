#pragma once
// The class factory of a control or property page class, declared inside the class and
// defined once in its source file, as the class library does:
//
//   class CMyCtrl : public COleControl {
//       DECLARE_OLECREATE_EX(CMyCtrl)
//   };
//   IMPLEMENT_OLECREATE_EX(CMyCtrl, "My.Ctrl.1", kMyClsid)
//   BOOL CMyCtrl::CMyCtrlFactory::UpdateRegistry(BOOL bRegister) { ... AfxOleRegisterControlClass
//   ... }
//
// The factory is a static object on its module's factory list; each creation request gets a
// new object (not multi-instance) made inside the module's state, after the module's
// application object has started.

#include "platform/afx/module_state.h"
#include "platform/ole/object_factory.h"

namespace kavo::afx {

class ControlFactory : public COleObjectFactory {
public:
    ControlFactory(REFCLSID clsid, LPCSTR progId) : COleObjectFactory(clsid, progId, FALSE) {}
    IUnknown* OnCreateObject() final;

protected:
    // A new object with one reference owned by the caller.
    virtual IUnknown* createObject() = 0;
};

} // namespace kavo::afx

#define DECLARE_OLECREATE_EX(class_name)                                                           \
public:                                                                                            \
    class class_name##Factory final : public kavo::afx::ControlFactory {                           \
    public:                                                                                        \
        using kavo::afx::ControlFactory::ControlFactory;                                           \
        BOOL UpdateRegistry(BOOL bRegister) override;                                              \
                                                                                                   \
    protected:                                                                                     \
        IUnknown* createObject() override;                                                         \
    };                                                                                             \
    static class_name##Factory factory;                                                            \
    static const GUID guid;

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, clsid)                                   \
    const GUID class_name::guid = clsid;                                                           \
    class_name::class_name##Factory class_name::factory(clsid, external_name);                     \
    IUnknown* class_name::class_name##Factory::createObject() {                                    \
        return (new class_name)->GetControllingUnknown();                                          \
    }
