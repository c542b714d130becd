#pragma once
// The event side of a component. EventSourceImpl is a base of the source object: it
// implements IConnectionPointContainer with one connection point for the object's event
// interface, and FireEvent calls every connected sink's IDispatch::Invoke synchronously, in
// the order they connected. Firing is re-entrant: a sink may call back into the source, and
// may connect or disconnect sinks (the change applies from the next event on). The source
// stays alive while an event is being delivered.

#include "platform/ole/connection_point.h"
#include "platform/ole/member.h"

#include <utility>
#include <vector>

namespace kavo::ole {

class EventSourceImpl : public IConnectionPointContainer {
public:
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // Fires event `id` with arguments typed as Variant does (SHORT VT_I2, LONG VT_I4, double
    // VT_R8, bool VT_BOOL, ANSI text VT_BSTR, IDispatch* VT_DISPATCH).
    template <typename... Args> void FireEvent(DISPID id, Args&&... args) {
        std::vector<Variant> values;
        values.reserve(sizeof...(Args));
        (values.emplace_back(std::forward<Args>(args)), ...);
        m_point.fire(id, values);
    }
    // Fires a described event: each argument is converted to the described type. Returns
    // E_INVALIDARG (and fires nothing) when the count or a conversion does not fit.
    template <typename... Args> HRESULT FireEvent(const Member& event, Args&&... args) {
        std::vector<Variant> values;
        values.reserve(sizeof...(Args));
        (values.emplace_back(std::forward<Args>(args)), ...);
        return fireDescribed(event, values);
    }

    ConnectionPoint& connectionPoint() { return m_point; }

protected:
    explicit EventSourceImpl(REFIID eventsIid) : m_point(*this, eventsIid) {}
    ~EventSourceImpl() = default;

private:
    HRESULT fireDescribed(const Member& event, std::vector<Variant>& values);
    ConnectionPoint m_point;
};

// EventSourceImpl bound to one event interface, for listing among ComObject's interfaces:
//   class Ctrl : public ComObject<Ctrl, DispatchImpl<Ctrl>, EventSource<Events::kIid>> ...
template <const IID& EventsIid> class EventSource : public EventSourceImpl {
protected:
    EventSource() : EventSourceImpl(EventsIid) {}
    ~EventSource() = default;
};

} // namespace kavo::ole
