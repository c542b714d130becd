#pragma once
// COleControl: the base of a control that a container hosts (ole/hosting.h). The object is
// the COM identity (IDispatch through the class's dispatch map, IConnectionPointContainer
// for its events, IHostedControl for its window, and what its interface map adds); the
// container holds it by reference and it deletes itself with its last reference, destroying
// its window first when one is left. The window is made when the container asks for it, as a
// child of the container's window, and gets the usual WM_CREATE (OnCreate), WM_PAINT
// (OnDraw) and WM_DESTROY (OnDestroy) through the class's message table.
//
// A living control keeps its module loaded (DllCanUnloadNow answers S_FALSE).
//
// Calls from the container (dispatch, hosting, the interface map's parts) run in the
// control's module state, and the object stays alive until each call returns, so a member
// may fire an event whose sink releases the control. Everything runs on the user-interface
// thread.

#include "platform/win32.h"

#include "platform/afx/dispatch_map.h"
#include "platform/afx/event_map.h"
#include "platform/afx/interface_map.h"
#include "platform/afx/prop_exchange.h"
#include "platform/afx/rect.h"
#include "platform/afx/wnd.h"
#include "platform/ole/connection.h"
#include "platform/ole/events.h"
#include "platform/ole/hosting.h"
#include "platform/ole/object_factory.h"

#include <memory>

class COleControl : public CWnd {
    DECLARE_DYNAMIC(COleControl)
public:
    COleControl();
    ~COleControl() override;

    // COM identity and its reference counting (the nested interface objects forward here).
    IUnknown* GetControllingUnknown();
    HRESULT ExternalQueryInterface(const IID* iid, void** object);
    ULONG ExternalAddRef();
    ULONG ExternalRelease();

    // The window is m_hWnd: NULL before the container asked for it and after it was
    // destroyed.
    void InvalidateControl(const RECT* rect = nullptr);
    // The control's size: its window's client size, or the extent the container gave.
    void GetControlSize(int* cx, int* cy) const;
    BOOL SetControlSize(int cx, int cy);

    // Fires a described event; each argument is converted to the described type. Nothing is
    // fired when InitializeIIDs has not named the event interface or the arguments do not
    // fit the description (E_INVALIDARG).
    template <typename... Args> HRESULT FireEvent(const kavo::ole::Member& event, Args&&... args) {
        std::vector<kavo::ole::Variant> values;
        values.reserve(sizeof...(Args));
        (values.emplace_back(std::forward<Args>(args)), ...);
        return fireEvent(event, values);
    }
    // Fires an event of the class's event map by identifier; E_INVALIDARG when the map
    // lacks it.
    template <typename... Args> HRESULT FireEvent(DISPID id, Args&&... args) {
        const kavo::ole::Member* event = FindEvent(id);
        return event ? FireEvent(*event, std::forward<Args>(args)...) : E_INVALIDARG;
    }

    virtual void DoPropExchange(CPropExchange* pPX);
    virtual void OnResetState();
    virtual HRESULT GetClassID(LPCLSID pClsid);
    virtual DWORD GetMiscStatus() { return 0; }
    virtual UINT GetTypeInfoCount() { return 1; }
    // The module's type library (IMPLEMENT_OLETYPELIB); E_NOTIMPL by default.
    virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib);
    virtual const kavo::afx::DispatchMap* GetDispatchMap() const { return nullptr; }
    virtual void* GetDispatchSelf() { return this; }
    virtual IUnknown* GetInterfaceFromMap(REFIID) { return nullptr; }
    virtual const kavo::ole::Member* FindEvent(DISPID) const { return nullptr; }
    // The string resource with the class's type name (0: none).
    virtual UINT GetUserTypeNameID() { return 0; }
    // The class identifiers of the control's property pages; `cPropPages` receives their
    // number. None by default.
    virtual LPCLSID GetPropPageIDs(ULONG& cPropPages) {
        cPropPages = 0;
        return nullptr;
    }

    // The module state the object was made in; calls from outside switch to it.
    AFX_MODULE_STATE* m_pModuleState;

protected:
    // Names the dispatch and event interfaces (from the constructor of the derived class).
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    void EnableSimpleFrame() { m_bSimpleFrame = TRUE; }
    BOOL IsSimpleFrame() const { return m_bSimpleFrame; }
    // Gives the control the focus (activation is otherwise the container's affair).
    virtual HRESULT OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg);

    // Paints the control into `pdc`: `rcBounds` is the client area, `rcInvalid` the part
    // to repaint. Called from WM_PAINT.
    virtual void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid);
    // Every message runs in the control's module state.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
    // After the last reference: destroys the window and deletes the object.
    virtual void OnFinalRelease();

    BEGIN_INTERFACE_PART(Dispatch, IDispatch)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;
    END_INTERFACE_PART(Dispatch)

    BEGIN_INTERFACE_PART(ConnPtContainer, IConnectionPointContainer)
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
    END_INTERFACE_PART(ConnPtContainer)

    BEGIN_INTERFACE_PART(HostedControl, kavo::ole::IHostedControl)
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                HWND* window) override;
    HRESULT GetControlWindow(HWND* window) override;
    HRESULT DestroyControlWindow() override;
    END_INTERFACE_PART(HostedControl)

private:
    BOOL createWindow(HWND parent, const RECT& rect, UINT id, DWORD style);
    HRESULT fireEvent(const kavo::ole::Member& event, std::vector<kavo::ole::Variant>& values);

    // Keeps the control's module loaded while the control lives.
    kavo::ole::ModuleReference m_moduleLock;
    ULONG m_dwRef = 1;
    IID m_dispatchIid{};
    std::unique_ptr<kavo::ole::ConnectionPoint> m_events;
    BOOL m_bSimpleFrame = FALSE;
    SIZE m_extent{};
    CPropExchange::Store m_properties;
};

// GetTypeLib of a control class: the registered type library `tlid` of that version.
#define DECLARE_OLETYPELIB(class_name)                                                             \
public:                                                                                            \
    HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) override;

#define IMPLEMENT_OLETYPELIB(class_name, tlid, wVerMajor, wVerMinor)                               \
    HRESULT class_name::GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) {                              \
        return LoadRegTypeLib(tlid, wVerMajor, wVerMinor, lcid, ppTypeLib);                        \
    }

// Declares that the process hosts controls (CWnd::CreateControl); kept for the class
// library's shape, hosting needs no preparation.
void AfxEnableControlContainer();
