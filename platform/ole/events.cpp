/*
 * Gives out the object's single connection point, with a reference added for the receiver, and
 * fits described event arguments to their types before firing.
 */
#include "platform/ole/events.h"

namespace kavo::ole {

HRESULT EventSourceImpl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT EventSourceImpl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!(iid == m_point.eventsIid()))
        return CONNECT_E_NOCONNECTION;
    m_point.AddRef();
    *point = &m_point;
    return S_OK;
}

HRESULT EventSourceImpl::fireDescribed(const Member& event, std::vector<Variant>& values) {
    if (int(values.size()) != event.signature.count)
        return E_INVALIDARG;
    for (size_t i = 0; i < values.size(); ++i) {
        VARTYPE vt = event.signature.params[i];
        // All values are converted in place before the first sink is called, so no sink sees a
        // partly converted event. VT_VARIANT parameters keep their type.
        if (vt != VT_VARIANT && values[i].type() != vt && !values[i].changeType(vt))
            return E_INVALIDARG;
    }
    m_point.fire(event.id, values);
    return S_OK;
}

} // namespace kavo::ole
