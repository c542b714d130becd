/*
 * Keeps the sinks connected for one event interface and calls their IDispatch when an event fires.
 * Advise stores a sink under a new cookie, Unadvise removes it by that cookie, and fire walks a
 * snapshot of the list. The point has no reference count of its own: it lives inside its container
 * and passes AddRef and Release on to it.
 */
#include "platform/ole/connection_point.h"

namespace kavo::ole {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, REFIID eventsIid)
    : m_container(container), m_iid(eventsIid) {}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    // The point has its own identity: IUnknown yields the point, not the container, although the
    // two share one lifetime.
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef() {
    return m_container.AddRef();
}
ULONG ConnectionPoint::Release() {
    return m_container.Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = m_iid;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    m_container.AddRef();
    *container = &m_container;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    ComPtr<IDispatch> dispatch;
    // The event interface is tried first, then plain IDispatch. A pointer found under m_iid is
    // also stored as IDispatch, so the event interface must derive from it.
    if (FAILED(sink->QueryInterface(m_iid, dispatch.putVoid())) &&
        FAILED(sink->QueryInterface(IID_IDispatch, dispatch.putVoid())))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = m_nextCookie++;
    // Cookies start at 1, so the 0 written above marks a failed connection.
    m_sinks.push_back({*cookie, std::move(dispatch)});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->cookie == cookie) {
            // Released after the entry is gone: the sink's destructor may call back.
            ComPtr<IDispatch> leaving = std::move(it->dispatch);
            m_sinks.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

void ConnectionPoint::fire(DISPID id, std::vector<Variant>& args) {
    ComPtr<IConnectionPointContainer> keepAlive =
        ComPtr<IConnectionPointContainer>::retain(&m_container);
    // Sinks may change the list while they run; deliver to the ones connected now.
    std::vector<ComPtr<IDispatch>> sinks;
    sinks.reserve(m_sinks.size());
    for (const auto& s : m_sinks)
        sinks.push_back(s.dispatch);
    // DISPPARAMS carries arguments last to first: {10, 20} becomes {20, 10}. These are bitwise
    // copies, so args must keep its values until the loop below ends.
    std::vector<VARIANT> reversed(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        reversed[args.size() - 1 - i] = args[i].get();
    for (const auto& sink : sinks) {
        // Each sink gets its own copy of the arguments: a sink may not keep or change ours.
        std::vector<Variant> copies(reversed.begin(), reversed.end());
        std::vector<VARIANT> raw(copies.size());
        for (size_t i = 0; i < copies.size(); ++i)
            raw[i] = copies[i].get();
        DISPPARAMS params{raw.empty() ? nullptr : raw.data(), nullptr, UINT(raw.size()), 0};
        VARIANT result;
        VariantInit(&result);
        // The returned HRESULT is not looked at, so one sink's failure does not keep the event
        // from the next.
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                     nullptr);
        VariantClear(&result);
    }
}

} // namespace kavo::ole
