/*
 * Implements the base of a windowed OLE control: one object with a single reference count, seen
 * from outside through nested interface parts for IDispatch, IConnectionPointContainer and
 * IHostedControl. Each part finds its control as pThis and forwards to it. A container creates the
 * window through IHostedControl, calls arrive through the dispatch map, and events leave through
 * m_events, which exists only after InitializeIIDs was given an event interface. Calls that can
 * run foreign code or window handlers hold an extra reference, because the last release deletes
 * the control.
 */
#include "platform/afx/ole_control.h"

#include "platform/afx/dc.h"
#include "platform/ole/typelib.h"

// Declared dynamic only, so its CRuntimeClass has no factory and CreateObject on it gives NULL.
IMPLEMENT_DYNAMIC(COleControl, CWnd)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Holds one reference to a control for the length of a call from outside.
class KeepAlive {
public:
    // The destructor may drop the last reference and delete the control, so nothing may touch the
    // control after this object goes out of scope.
    explicit KeepAlive(COleControl& control) : m_control(control) { m_control.ExternalAddRef(); }
    ~KeepAlive() { m_control.ExternalRelease(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    COleControl& m_control;
};

} // namespace

// Captures the module state current during construction, so the creator must have switched to the
// control's module first. The lock is initialised from m_pModuleState, which therefore has to be
// declared before it in the class.
COleControl::COleControl()
    : m_pModuleState(AfxGetModuleState()), m_moduleLock(m_pModuleState->m_hCurrentInstanceHandle) {}

COleControl::~COleControl() = default;

// The same part answers a query for IUnknown, so COM identity comparisons between the two pointers
// hold.
IUnknown* COleControl::GetControllingUnknown() {
    return &m_xDispatch;
}

HRESULT COleControl::ExternalQueryInterface(const IID* iid, void** object) {
    if (!iid || !object)
        return E_POINTER;
    *object = nullptr;
    IUnknown* found = nullptr;
    // The last test keeps an unset m_dispatchIid, as InitializeIIDs leaves it for a null primary,
    // from matching a request.
    if (*iid == IID_IUnknown || *iid == IID_IDispatch ||
        (*iid == m_dispatchIid && m_dispatchIid != GUID{}))
        found = &m_xDispatch;
    else if (*iid == IID_IConnectionPointContainer)
        found = &m_xConnPtContainer;
    else if (*iid == kavo::ole::IHostedControl::kIid)
        found = &m_xHostedControl;
    else
        found = GetInterfaceFromMap(*iid);
    if (!found)
        return E_NOINTERFACE;
    // The one place where a successful query is counted, whichever branch found the interface.
    ExternalAddRef();
    *object = found;
    return S_OK;
}

ULONG COleControl::ExternalAddRef() {
    return ++m_dwRef;
}

ULONG COleControl::ExternalRelease() {
    ULONG left = --m_dwRef;
    if (left == 0)
        OnFinalRelease();
    return left;
}

// The window goes first, while the derived object is still whole and its message handlers can run.
// The control must live on the heap, since it deletes itself.
void COleControl::OnFinalRelease() {
    if (m_hWnd)
        DestroyWindow();
    delete this;
}

void COleControl::InitializeIIDs(const IID* piidPrimary, const IID* piidEvents) {
    m_dispatchIid = piidPrimary ? *piidPrimary : GUID{};
    m_events = piidEvents
                   ? std::make_unique<kavo::ole::ConnectionPoint>(m_xConnPtContainer, *piidEvents)
                   : nullptr;
}

// Arguments are converted in place to the types the event declares. For parameters VT_I4 and
// VT_VARIANT, a string "7" becomes the integer 7 and the second value passes unchanged. A failed
// conversion stops before anything is fired, but values already converted stay converted in the
// caller's vector.
HRESULT COleControl::fireEvent(const kavo::ole::Member& event,
                               std::vector<kavo::ole::Variant>& values) {
    if (!m_events || int(values.size()) != event.signature.count)
        return E_INVALIDARG;
    for (size_t i = 0; i < values.size(); ++i) {
        VARTYPE vt = event.signature.params[i];
        if (vt != VT_VARIANT && values[i].type() != vt && !values[i].changeType(vt))
            return E_INVALIDARG;
    }
    // A listener may release the control while handling the event.
    KeepAlive alive(*this);
    m_events->fire(event.id, values);
    return S_OK;
}

void COleControl::InvalidateControl(const RECT* rect) {
    if (m_hWnd)
        InvalidateRect(rect, FALSE);
}

// With a window, the live client area is the answer; without one, it is the extent last stored by
// SetControlSize. Either output may be null.
void COleControl::GetControlSize(int* cx, int* cy) const {
    SIZE size = m_extent;
    RECT client{};
    if (m_hWnd) {
        CWnd::GetClientRect(&client);
        size = SIZE{client.right - client.left, client.bottom - client.top};
    }
    if (cx)
        *cx = size.cx;
    if (cy)
        *cy = size.cy;
}

BOOL COleControl::SetControlSize(int cx, int cy) {
    if (cx < 0 || cy < 0)
        return FALSE;
    // Stored even when there is no window yet, so GetControlSize can report it before creation.
    m_extent = SIZE{cx, cy};
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void COleControl::DoPropExchange(CPropExchange*) {}

void COleControl::OnResetState() {
    m_properties.clear();
    // The store is empty by now, so a derived DoPropExchange finds no saved values in it.
    CPropExchange exchange(m_properties, TRUE);
    DoPropExchange(&exchange);
}

HRESULT COleControl::GetClassID(LPCLSID pClsid) {
    if (pClsid)
        *pClsid = GUID{};
    return E_NOTIMPL;
}

HRESULT COleControl::GetTypeLib(LCID, ITypeLib** ppTypeLib) {
    if (ppTypeLib)
        *ppTypeLib = nullptr;
    return E_NOTIMPL;
}

HRESULT COleControl::OnActivateInPlace(BOOL bUIActivate, LPMSG) {
    if (!m_hWnd)
        return E_UNEXPECTED;
    if (bUIActivate)
        SetFocus();
    return S_OK;
}

int COleControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CWnd::OnCreate(lpCreateStruct);
}

void COleControl::OnPaint() {
    // Constructing the paint DC validates the update region, so even a control that draws nothing
    // does not get WM_PAINT again without end.
    CPaintDC dc(this);
    CRect bounds;
    CWnd::GetClientRect(&bounds);
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

void COleControl::OnDestroy() {
    CWnd::OnDestroy();
}

LRESULT COleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages arrive from the thread's message loop, where another module's state may be current.
    // Without the switch, handlers would look up resources and the application object in the wrong
    // module.
    AFX_MANAGE_STATE(m_pModuleState);
    return CWnd::WindowProc(message, wParam, lParam);
}

// The window: the container's child, made with the class library's window class.

BOOL COleControl::createWindow(HWND parent, const RECT& rect, UINT id, DWORD style) {
    if (m_hWnd)
        return FALSE;
    // For a child window the menu argument carries the control id. A rect of (10, 20, 110, 70)
    // gives a window at (10, 20), 100 wide and 50 high.
    return CreateEx(0, nullptr, "", WS_CHILD | style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)));
}

// IDispatch.

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, Dispatch)

HRESULT COleControl::XDispatch::GetTypeInfoCount(UINT* count) {
    METHOD_PROLOGUE(COleControl, Dispatch);
    if (!count)
        return E_POINTER;
    *count = pThis->GetTypeInfoCount();
    return S_OK;
}

HRESULT COleControl::XDispatch::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
    METHOD_PROLOGUE(COleControl, Dispatch);
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    // ComPtr releases the library on return; a control whose GetTypeLib fails passes that error on
    // to the caller.
    kavo::ole::ComPtr<ITypeLib> library;
    HRESULT hr = pThis->GetTypeLib(lcid, library.put());
    if (FAILED(hr))
        return hr;
    return library->GetTypeInfoOfGuid(pThis->m_dispatchIid, info);
}

HRESULT COleControl::XDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                              DISPID* ids) {
    METHOD_PROLOGUE(COleControl, Dispatch);
    const kavo::afx::DispatchMap* map = pThis->GetDispatchMap();
    return map ? map->getIDsOfNames(names, count, ids) : DISP_E_UNKNOWNNAME;
}

HRESULT COleControl::XDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                       VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    METHOD_PROLOGUE(COleControl, Dispatch);
    const kavo::afx::DispatchMap* map = pThis->GetDispatchMap();
    if (!map)
        return DISP_E_MEMBERNOTFOUND;
    // The invoked method may drop the last outside reference. The result is computed before this
    // hold ends, so the control outlives the call into it.
    KeepAlive alive(*pThis);
    return map->invoke(pThis->GetDispatchSelf(), id, flags, params, result, exception, argError);
}

// IConnectionPointContainer.

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, ConnPtContainer)

HRESULT COleControl::XConnPtContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT COleControl::XConnPtContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    METHOD_PROLOGUE(COleControl, ConnPtContainer);
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!pThis->m_events || !(iid == pThis->m_events->eventsIid()))
        return CONNECT_E_NOCONNECTION;
    // The caller receives a raw pointer and owes a Release for it, so the reference is added here
    // by hand.
    pThis->m_events->AddRef();
    *point = pThis->m_events.get();
    return S_OK;
}

// IHostedControl.

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleControl, HostedControl)

HRESULT COleControl::XHostedControl::CreateControlWindow(HWND parent, const RECT& rect, UINT id,
                                                         DWORD style, HWND* window) {
    METHOD_PROLOGUE(COleControl, HostedControl);
    if (window)
        *window = nullptr;
    if (!parent || !IsWindow(parent))
        return E_INVALIDARG;
    if (pThis->m_hWnd)
        return E_UNEXPECTED;
    // Creation runs the control's message handlers synchronously, and m_hWnd is still read after
    // they return.
    KeepAlive alive(*pThis);
    if (!pThis->createWindow(parent, rect, id, style))
        return E_FAIL;
    if (window)
        *window = pThis->m_hWnd;
    return S_OK;
}

HRESULT COleControl::XHostedControl::GetControlWindow(HWND* window) {
    METHOD_PROLOGUE(COleControl, HostedControl);
    if (!window)
        return E_POINTER;
    *window = pThis->m_hWnd;
    return S_OK;
}

// Succeeds without a window too, so a container may call it repeatedly.
HRESULT COleControl::XHostedControl::DestroyControlWindow() {
    METHOD_PROLOGUE(COleControl, HostedControl);
    KeepAlive alive(*pThis);
    if (pThis->m_hWnd)
        pThis->DestroyWindow();
    return S_OK;
}

void AfxEnableControlContainer() {}
