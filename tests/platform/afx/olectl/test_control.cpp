/*
 * Implements an OLE control together with its property page, registration and DLL exports. A
 * client's call enters through the dispatch map, runs one CTestCtl method, and may go back out as
 * an event fired to the connected sinks. The hosted player and the page are made on demand, kept
 * in m_player and m_page, and dropped in OnDestroy before the base class handles the message. Each
 * export switches to the module's state first, because the factories and the module object are
 * looked up there.
 */
#include "test_control.h"

#include "platform/base/codepage.h"

#include <cstdio>

namespace {

// Shared by the type library, the class registration and the stored property version, so a new
// number changes them all together.
constexpr WORD kVersionMajor = 1;
constexpr WORD kVersionMinor = 0;
constexpr UINT kTypeNameString = 1;
constexpr UINT kPageTypeNameString = 2;
constexpr UINT kPageTemplate = 200;
// The same number as the template is no clash: dialogs and strings are separate resource types.
constexpr UINT kPageCaption = 200;
constexpr CLSID kPageClsid = kavo::ole::guid("{8D1E5A4D-2C7B-4F19-A6E3-5B0C9D2F7A10}");
constexpr UINT kPlayerId = 1000;
// Written to the registry and also returned by GetMiscStatus, so a container gets the same flags
// before and after it creates the control.
constexpr DWORD kMiscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
                              OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                              OLEMISC_RECOMPOSEONRESIZE;
constexpr DWORD kSafeForScripting =
    INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

// The media player this control hosts, and a class that no one registers.
constexpr CLSID kPlayerClsid = kavo::ole::guid("{6BF52A52-394A-11D3-B153-00C04F79FAA6}");
constexpr CLSID kOldPlayerClsid = kavo::ole::guid("{22D6F312-B0F6-11D0-94AB-0080C74C7E95}");
constexpr UINT kOldPlayerId = 100;
constexpr CLSID kMissingClsid = kavo::ole::guid("{0BADC1A5-0000-4000-8000-00000000D00D}");
// The player's members are called by number with no lookup by name, so these must match its type
// library.
constexpr DISPID kPlayerUrl = 1;
constexpr DISPID kPlayerControls = 4;
constexpr DISPID kPlayerUiMode = 23;
constexpr DISPID kControlsPlay = 51;
constexpr DISPID kControlsPosition = 56;
// A parameter list holds one type byte per argument and ends with a zero. InvokeHelper reads its
// variadic arguments by it, so list and arguments must agree.
constexpr BYTE kNoParams[] = VTS_NONE;
constexpr BYTE kTextParam[] = VTS_BSTR;

// Constructing this object at load time makes it the application object that AfxGetApp returns for
// the module.
CTestCtlApp theApp;

} // namespace

BOOL CTestCtlApp::InitInstance() {
    // Counted before the base class runs, so a start that fails there counts too.
    ++m_nStarts;
    return COleControlModule::InitInstance();
}
int CTestCtlApp::ExitInstance() {
    return COleControlModule::ExitInstance();
}

IMPLEMENT_DYNAMIC(CTestCtl, COleControl)
IMPLEMENT_OLECREATE_EX(CTestCtl, TestLib::TestCtl::kProgId, TestLib::TestCtl::kClsid)
IMPLEMENT_OLETYPELIB(CTestCtl, TestLib::kLibId, kVersionMajor, kVersionMinor)

BEGIN_MESSAGE_MAP(CTestCtl, COleControl)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTestCtl, COleControl)
DISP_DESCRIBED(TestLib::DTestCtl::SetCaption, SetCaption)
DISP_DESCRIBED(TestLib::DTestCtl::GetCaption, GetCaption)
DISP_DESCRIBED(TestLib::DTestCtl::Add, Add)
DISP_DESCRIBED(TestLib::DTestCtl::Ping, Ping)
DISP_DESCRIBED(TestLib::DTestCtl::SetColor, SetColor)
DISP_DESCRIBED(TestLib::DTestCtl::OpenPlayer, OpenPlayer)
DISP_DESCRIBED(TestLib::DTestCtl::GetPlayerPosition, GetPlayerPosition)
DISP_DESCRIBED(TestLib::DTestCtl::CreateMissing, CreateMissing)
DISP_DESCRIBED(TestLib::DTestCtl::Negate, Negate)
DISP_DESCRIBED(TestLib::DTestCtl::DescribePage, DescribePage)
DISP_DESCRIBED(TestLib::DTestCtl::ShowPage, ShowPage)
DISP_DESCRIBED(TestLib::DTestCtl::ModuleStarts, ModuleStarts)
DISP_DESCRIBED(TestLib::DTestCtl::ShowProperties, ShowProperties)
DISP_DESCRIBED(TestLib::DTestCtl::HostAnyPlayer, HostAnyPlayer)
DISP_PROPERTY_DESCRIBED(TestLib::DTestCtl::Level, GetLevel, SetLevel)
DISP_FUNCTION_ID(CTestCtl, "Area", 20, Area, VT_R8, VTS_I4 VTS_I4)
DISP_DESCRIBED(TestLib::DTestCtl::GetPlayerUiMode, GetPlayerUiMode)
DISP_DESCRIBED(TestLib::DTestCtl::Warn, Warn)
DISP_DESCRIBED(TestLib::DTestCtl::ResetState, ResetState)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestCtl, COleControl)
EVENT_DESCRIBED(TestLib::DTestCtlEvents::CaptionChanged)
EVENT_DESCRIBED(TestLib::DTestCtlEvents::Pinged)
END_EVENT_MAP()

BEGIN_INTERFACE_MAP(CTestCtl, COleControl)
INTERFACE_PART(CTestCtl, IID_IObjectSafety, ObjectSafety)
END_INTERFACE_MAP()

BOOL CTestCtl::CTestCtlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, GetProgID());
    // The literal 1 is the resource id of the toolbox bitmap. Apartment threading tells COM to
    // keep an instance on the thread that created it.
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, GetProgID(), kTypeNameString,
                                      1, afxRegApartmentThreading, kMiscStatus, TestLib::kLibId,
                                      kVersionMajor, kVersionMinor);
}

// The property page.

IMPLEMENT_DYNAMIC(CTestPropPage, COlePropertyPage)
IMPLEMENT_OLECREATE_EX(CTestPropPage, nullptr, kPageClsid)

BOOL CTestPropPage::CTestPropPageFactory::UpdateRegistry(BOOL bRegister) {
    // The page has no ProgID, hence the null here and in IMPLEMENT_OLECREATE_EX.
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, nullptr);
    return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, kPageTypeNameString);
}

CTestPropPage::CTestPropPage() : COlePropertyPage(kPageTemplate, kPageCaption) {}

// The control.

CTestCtl::CTestCtl() {
    // The base class needs both ids to answer for the dispatch interface and to connect event
    // sinks.
    InitializeIIDs(&TestLib::DTestCtl::kIid, &TestLib::DTestCtlEvents::kIid);
    // Must come before any CreateControl call, as hosting another control needs the container
    // support.
    AfxEnableControlContainer();
    EnableSimpleFrame();
}

CTestCtl::~CTestCtl() = default;

// Copies out the class id that IMPLEMENT_OLECREATE_EX defines as the static member guid.
HRESULT CTestCtl::GetClassID(LPCLSID pClsid) {
    if (!pClsid)
        return E_POINTER;
    *pClsid = guid;
    return S_OK;
}

DWORD CTestCtl::GetMiscStatus() {
    return kMiscStatus;
}

UINT CTestCtl::GetUserTypeNameID() {
    return kTypeNameString;
}

LPCLSID CTestCtl::GetPropPageIDs(ULONG& cPropPages) {
    // Static because the caller gets a bare pointer and reads the array after the return.
    static CLSID pages[] = {kPageClsid};
    cPropPages = 1;
    return pages;
}

void CTestCtl::DoPropExchange(CPropExchange* pPX) {
    DWORD version = 0;
    // The version goes first, ahead of the properties. MAKELONG takes the low word first, so 1.0
    // becomes 0x00010000. Loading and saving both run through this method, so the order of calls
    // is the stored order.
    pPX->ExchangeVersion(version, MAKELONG(kVersionMinor, kVersionMajor), TRUE);
    COleControl::DoPropExchange(pPX);
    PX_String(pPX, "Caption", m_strCaption, "");
}

int CTestCtl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes the window's creation fail, and activation is skipped.
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // TRUE asks for UI activation, so the control is active as soon as it has a window.
    OnActivateInPlace(TRUE, nullptr);
    m_bCreated = TRUE;
    return 0;
}

void CTestCtl::OnDestroy() {
    m_page.reset();
    // The window is destroyed while its CWnd still exists; only then is the object freed. The null
    // pointer left behind lets OpenPlayer host a new player if the control gets a window again.
    if (m_player)
        m_player->DestroyWindow();
    m_player.reset();
    COleControl::OnDestroy();
}

// A frame of 4 pixels in the colour around a white field with the caption in black.
void CTestCtl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect&) {
    pdc->FillSolidRect(&rcBounds, m_color);
    CRect field = rcBounds;
    // Takes 4 pixels off each side: bounds of 100 by 50 leave a field of 92 by 42.
    field.DeflateRect(4, 4);
    pdc->FillSolidRect(&field, RGB(255, 255, 255));
    pdc->SetBkMode(TRANSPARENT);
    pdc->SetTextColor(RGB(0, 0, 0));
    // DT_VCENTER works only together with DT_SINGLELINE.
    pdc->DrawText(m_strCaption, &field, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

BOOL CTestCtl::SetCaption(const char* caption) {
    m_strCaption = caption;
    InvalidateControl();
    // Fired after the text is stored, so a handler that calls GetCaption reads the new one.
    FireEvent(TestLib::DTestCtlEvents::CaptionChanged, static_cast<LPCSTR>(m_strCaption));
    return TRUE;
}

BSTR CTestCtl::GetCaption() {
    return kavo::ole::bstrFromAnsi(static_cast<LPCSTR>(m_strCaption));
}

double CTestCtl::Add(double a, LONG b) {
    return a + b;
}

LONG CTestCtl::Ping(SHORT depth) {
    // The divisor is a double, so a depth of 3 sends 3 and 1.5. Sinks run before FireEvent
    // returns, and a handler that calls Ping again nests inside this call.
    FireEvent(TestLib::DTestCtlEvents::Pinged.id, depth, depth / 2.0);
    return depth;
}

BOOL CTestCtl::SetColor(LONG color) {
    // The number is used as a COLORREF, with red in the low byte: 255 gives a red frame.
    m_color = static_cast<COLORREF>(color);
    InvalidateControl();
    return TRUE;
}

BOOL CTestCtl::Negate(BOOL value) {
    // Logical, not bitwise: 1 and -1 both give 0, and 0 gives 1.
    return !value;
}

BSTR CTestCtl::DescribePage() {
    CTestPropPage page;
    // Reads the dialog template without creating a window. The result is the page's caption,
    // followed by a bar and the first item's text if the template has an item.
    auto dialog = page.LoadTemplate();
    std::string text = static_cast<LPCSTR>(page.GetCaption());
    if (dialog && !dialog->items.empty())
        text += "|" + kavo::utf16ToCp949(dialog->items[0].text.name);
    return kavo::ole::bstrFromAnsi(text);
}

// The player is hosted as the class library hosts a control: a window object bound to the
// control's window, called through InvokeHelper; its sub-objects are fetched for each call.
BOOL CTestCtl::OpenPlayer(const char* url) {
    if (!m_player) {
        int cx = 0;
        int cy = 0;
        GetControlSize(&cx, &cy);
        auto player = std::make_unique<CWnd>();
        // The player gets the upper half: a control of 300 by 200 hosts it at 300 by 100. m_player
        // is set only after success, so a failed call can be repeated.
        if (!player->CreateControl(kPlayerClsid, nullptr, WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, cx, cy / 2), this, kPlayerId))
            return FALSE;
        player->SetProperty(kPlayerUiMode, VT_BSTR, "none");
        m_player = std::move(player);
    }
    m_player->InvokeHelper(kPlayerUrl, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kTextParam, url);
    LPDISPATCH controls = nullptr;
    m_player->InvokeHelper(kPlayerControls, DISPATCH_PROPERTYGET, VT_DISPATCH, &controls, nullptr);
    // The driver takes over the reference that the property call returned and releases it at the
    // end of the scope.
    COleDispatchDriver driver(controls);
    driver.InvokeHelper(kControlsPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, kNoParams);
    return TRUE;
}

double CTestCtl::GetPlayerPosition() {
    // -1 means no player, which keeps it apart from position 0 at the start of a medium.
    if (!m_player)
        return -1;
    LPDISPATCH controls = nullptr;
    m_player->InvokeHelper(kPlayerControls, DISPATCH_PROPERTYGET, VT_DISPATCH, &controls, nullptr);
    COleDispatchDriver driver(controls);
    double position = 0;
    driver.GetProperty(kControlsPosition, VT_R8, &position);
    return position;
}

BSTR CTestCtl::GetPlayerUiMode() {
    CString mode;
    if (m_player)
        m_player->GetProperty(kPlayerUiMode, VT_BSTR, &mode);
    return kavo::ole::bstrFromAnsi(static_cast<LPCSTR>(mode));
}

LONG CTestCtl::Warn(const char* text) {
    // Blocks until the box is closed, then returns the button's id, IDOK (1), or 0 if no box could
    // be shown.
    return MessageBox(text, "Kavo Test - Player", MB_OK);
}

// The lecture control's fallback: the newer player, else the older one, else a message with
// the last error.
LONG CTestCtl::HostAnyPlayer() {
    // The result tells the cases apart: -1 if a player is already hosted, 9 for the newer class, 6
    // for the older one, 0 for neither.
    if (m_player)
        return -1;
    auto player = std::make_unique<CWnd>();
    CRect none(0, 0, 0, 0);
    LONG kind = 9;
    if (!player->CreateControl(kPlayerClsid, nullptr, WS_CHILD | WS_VISIBLE, none, this,
                               kPlayerId)) {
        kind = 6;
        if (!player->CreateControl(kOldPlayerClsid, nullptr, WS_CHILD | WS_VISIBLE, none, this,
                                   kOldPlayerId)) {
            char text[64];
            // The error is read before MessageBox can change it. The text needs at most 10 + 11
            // characters and a zero, well within 64.
            std::snprintf(text, sizeof text, "No player %d", int(GetLastError()));
            MessageBox(text, "Kavo Test - Player", MB_OK);
            return 0;
        }
    }
    m_player = std::move(player);
    return kind;
}

// Hosting a class that is not registered fails and leaves the last error.
LONG CTestCtl::CreateMissing() {
    CWnd missing;
    if (missing.CreateControl(kMissingClsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                              this, 2000))
        return 0;
    // Read straight after the failure, before another call can replace it; 0 above stands for an
    // unexpected success.
    return static_cast<LONG>(GetLastError());
}

BOOL CTestCtl::ShowPage() {
    if (!m_page)
        m_page.reset(new CTestPropPage);
    // A page that already has a window is only shown again. If Create fails, the object stays and
    // the next call tries once more.
    if (!m_page->GetSafeHwnd() && !m_page->Create(this))
        return FALSE;
    m_page->ShowWindow(SW_SHOW);
    return TRUE;
}

LONG CTestCtl::ShowProperties() {
    ULONG count = 0;
    LPCLSID pages = GetPropPageIDs(count);
    // A borrowed pointer with no added reference, so nothing is released here.
    IUnknown* self = GetControllingUnknown();
    return OleCreatePropertyFrame(m_hWnd, 0, 0, nullptr, 1, &self, count, pages, 0, 0, nullptr);
}

// The calls run in the module's state, so AfxGetApp is this module's object.
LONG CTestCtl::ModuleStarts() {
    // The cast holds because theApp, the module's application object, is a CTestCtlApp.
    return static_cast<CTestCtlApp*>(AfxGetApp())->m_nStarts;
}

BSTR CTestCtl::ResetState() {
    // The base class runs DoPropExchange with default values, so the caption returns to its
    // default. Colour and level are not exchanged there and keep their values.
    OnResetState();
    return GetCaption();
}

// IObjectSafety: every interface the control has is safe for scripting and data.

IMPLEMENT_INTERFACE_PART_UNKNOWN(CTestCtl, ObjectSafety)

HRESULT CTestCtl::XObjectSafety::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported,
                                                           DWORD* enabled) {
    METHOD_PROLOGUE(CTestCtl, ObjectSafety);
    IUnknown* found = nullptr;
    // The query only finds out whether the control has the interface, so the reference is given
    // back at once. The options are filled in either way, and the result code carries the answer.
    HRESULT hr = pThis->ExternalQueryInterface(&iid, reinterpret_cast<void**>(&found));
    if (found)
        found->Release();
    if (supported)
        *supported = kSafeForScripting;
    if (enabled)
        *enabled = kSafeForScripting;
    return hr;
}

HRESULT CTestCtl::XObjectSafety::SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) {
    METHOD_PROLOGUE(CTestCtl, ObjectSafety);
    IUnknown* found = nullptr;
    pThis->ExternalQueryInterface(&iid, reinterpret_cast<void**>(&found));
    if (!found)
        return E_NOINTERFACE;
    found->Release();
    if (mask & ~kSafeForScripting)
        return E_FAIL;
    // Every option named in the mask must also be switched on: mask 3 with enabled 3 succeeds,
    // mask 3 with enabled 1 fails, and an empty mask succeeds.
    return (mask & enabled) == mask ? S_OK : E_FAIL;
}

// The exports.

STDAPI DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), TestLib::kLibId))
        return SELFREG_E_TYPELIB;
    // Calls UpdateRegistry on each factory of the module, which covers both the control and the
    // page.
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // If the type library cannot be removed, the classes stay registered.
    if (!AfxOleUnregisterTypeLib(TestLib::kLibId, kVersionMajor, kVersionMinor))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllGetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HRESULT hr = AfxDllCanUnloadNow();
    // S_OK means that no object is left and the host may unload the library next, so the module is
    // stopped now and not on other answers.
    if (hr == S_OK)
        kavo::afx::stopControlModule();
    return hr;
}
