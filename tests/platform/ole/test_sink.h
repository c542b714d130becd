/*
 * Turns an IDispatch::Invoke call into an Event appended to `events`, then runs `onEvent` while
 * the caller is still inside Invoke. The type-information methods offer nothing, so a caller has
 * to know its DISPIDs beforehand.
 */
#pragma once
// An event sink for tests: records every event it receives; `onEvent` acts from inside one.

#include "platform/ole/com_object.h"
#include "platform/ole/variant.h"

#include <functional>
#include <vector>

class TestSink : public kavo::ole::ComObject<TestSink, IDispatch> {
public:
    struct Event {
        DISPID id;
        std::vector<kavo::ole::Variant> args; // in C++ order
    };
    std::vector<Event> events;
    std::function<void()> onEvent;

    HRESULT GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        Event e{id, {}};
        // DISPPARAMS stores arguments last first, so the index counts down: with cArgs 2,
        // rgvarg[1] is copied first, then rgvarg[0].
        for (UINT i = p->cArgs; i-- > 0;)
            e.args.emplace_back(p->rgvarg[i]);
        // Recorded before the callback, so `onEvent` already finds its own event in `events`.
        events.push_back(std::move(e));
        if (onEvent)
            onEvent();
        return S_OK;
    }
};
