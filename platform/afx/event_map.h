#pragma once
// Event maps: the events a control class fires, each the described member that the
// interface compiler wrote from the module's interface description. The map lets a control
// fire by dispatch identifier with the described argument types:
//
//   class CMyCtrl : public COleControl {
//       DECLARE_EVENT_MAP()
//   };
//   BEGIN_EVENT_MAP(CMyCtrl, COleControl)
//       EVENT_DESCRIBED(Events::Clicked)
//   END_EVENT_MAP()
//
//   FireEvent(Events::Clicked.id, x, y);   // or FireEvent(Events::Clicked, x, y)

#include "platform/ole/member.h"

#include <span>

#define DECLARE_EVENT_MAP()                                                                        \
public:                                                                                            \
    const kavo::ole::Member* FindEvent(DISPID kavoId) const override;

#define BEGIN_EVENT_MAP(theClass, baseClass)                                                       \
    const kavo::ole::Member* theClass::FindEvent(DISPID kavoId) const {                            \
        using KavoEventBase = baseClass;                                                           \
        static const kavo::ole::Member* const kavoEvents[] = {

#define EVENT_DESCRIBED(member) &(member),

#define END_EVENT_MAP()                                                                            \
    }                                                                                              \
    ;                                                                                              \
    for (const kavo::ole::Member* kavoEvent : kavoEvents)                                          \
        if (kavoEvent->id == kavoId)                                                               \
            return kavoEvent;                                                                      \
    return KavoEventBase::FindEvent(kavoId);                                                       \
    }
