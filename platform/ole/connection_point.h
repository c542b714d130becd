#pragma once
// ConnectionPoint: the one connection point of an event source (see events.h). It keeps the
// connected sinks in the order they connected and delivers each event to all of them.

#include "platform/ole/com_ptr.h"
#include "platform/ole/connection.h"
#include "platform/ole/variant.h"

#include <vector>

namespace kavo::ole {

// One connection point, held inside its container; its references are the container's.
class ConnectionPoint final : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& container, REFIID eventsIid);
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;
    ~ConnectionPoint() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The sink must answer the event interface or IDispatch.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    const IID& eventsIid() const { return m_iid; }
    size_t sinkCount() const { return m_sinks.size(); }
    // Invokes `id` on every sink with `args` in C++ order.
    void fire(DISPID id, std::vector<Variant>& args);

private:
    struct Sink {
        DWORD cookie;
        ComPtr<IDispatch> dispatch;
    };
    IConnectionPointContainer& m_container;
    IID m_iid;
    std::vector<Sink> m_sinks;
    DWORD m_nextCookie = 1;
};

} // namespace kavo::ole
