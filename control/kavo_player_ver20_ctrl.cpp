#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "panel/control_panel_dlg.h"
#include "panel/panel_items.h"
#include "platform/base/codepage.h"
#include "platform/win/dialogs/dialogs.h"
#include "status/context_menu_items.h"

#include <cstdio>

using namespace kavo::control;
using namespace kavo::status;
using kavo::panel::kDefaultMoveTime;
using kavo::panel::kProfileMoveTime;
using kavo::panel::kProfileSection;

// Describes the newest control only. An older control finds its own player through Player() or
// KindInUse(), which look at its members instead.
int PlayerKind = kPlayerNone;
HWND g_hCtrlWnd = nullptr;
CControlPanelDlg* g_pPanel = nullptr;
WNDPROC g_pfnPlayerWndProc = nullptr;
int g_nDisplaySize = 0;
HHOOK g_hFullScreenHook = nullptr;
// Width and height are read in OnCreate before CreatePanel, which computes the docked position
// from them.
int g_nCtrlWidth = 0;
int g_nCtrlHeight = 0;

namespace {

constexpr char kCaption[] = "NORVELLE - Player";
// UTF-8 text telling the viewer that creating the player failed and that Windows Media Player must
// be installed; %d takes the GetLastError value. ShowMessage converts it before display.
constexpr char kPlayerErrorFormat[] =
    "플레이어 생성 중 에러가 발생했습니다. \r\n\r\n"
    "본 서비스는 Windows Media Player가 설치되어 있어야 이용가능합니다 %d";

} // namespace

IMPLEMENT_DYNAMIC(CKavoPlayerVer20Ctrl, COleControl)
IMPLEMENT_OLETYPELIB(CKavoPlayerVer20Ctrl, Kavo::kLibId, kVersionMajor, kVersionMinor)

// clang-format off
BEGIN_MESSAGE_MAP(CKavoPlayerVer20Ctrl, COleControl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    // The status timer, the right-button menu and its commands, and the private messages.
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_PLAYER_RCLICK, OnPlayerRClick)
    ON_MESSAGE(WM_FULLSCREEN_DBLCLK, OnFullScreenDblClk)
    ON_MESSAGE(WM_PLAYER_DBLCLK, OnPlayerDblClk)
    ON_MESSAGE(WM_FULLSCREEN_RCLICK, OnFullScreenRClick)
    ON_MESSAGE(WM_FULLSCREEN_KEYDOWN, OnFullScreenKeyDown)
    ON_COMMAND(kCommandPlay, OnMenuPlay)
    ON_COMMAND(kCommandPause, OnMenuPause)
    ON_COMMAND(kCommandStop, OnMenuStop)
    ON_COMMAND(kCommandLouder, OnMenuLouder)
    ON_COMMAND(kCommandSofter, OnMenuSofter)
    ON_COMMAND(kCommandMute, OnMenuMute)
    ON_COMMAND(kCommandAddBookmark, OnMenuAddBookmark)
    ON_COMMAND(kCommandFullScreen, OnMenuFullScreen)
    ON_COMMAND(kCommandLeaveFullScreen, OnMenuLeaveFullScreen)
    ON_COMMAND(kCommandOwnSize, OnMenuOwnSize)
    ON_COMMAND(kCommandDoubleSize, OnMenuDoubleSize)
    ON_COMMAND(kCommandFillWindow, OnMenuFillWindow)
END_MESSAGE_MAP()
// clang-format on

// clang-format off
BEGIN_DISPATCH_MAP(CKavoPlayerVer20Ctrl, COleControl)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::FilePause, FilePause)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::FilePlay, FilePlay)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::FileStop, FileStop)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetAllPlayClock, GetAllPlayClock)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetBuffering, GetBuffering)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetCurClock, GetCurClock)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetPosition, GetPosition)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetWinVer, GetWinVer)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetAllPlayTime, GetAllPlayTime)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetVolumeLev, SetVolumeLev)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetPosition, SetPosition)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetMute, SetMute)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SeekForward, SeekForward)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SeekBackWard, SeekBackWard)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetDisplaySize, SetDisplaySize)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetFullMode, SetFullMode)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::BackTimeSec, BackTimeSec)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::ForTimeSec, ForTimeSec)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::BMAddResult, BMAddResult)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::BMarkList, BMarkList)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::GetBandWidth, GetBandWidth)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetMainTitle, SetMainTitle)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetLectureInfo, SetLectureInfo)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetDanWonList, SetDanWonList)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::ResultData, ResultData)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::InitPlayInfo, InitPlayInfo)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::SetCtrlName, SetCtrlName)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::FileOpen, FileOpen)
    DISP_DESCRIBED(Kavo::DKavoPlayerVer20::AboutBox, AboutBox)
END_DISPATCH_MAP()
// clang-format on

// clang-format off
BEGIN_EVENT_MAP(CKavoPlayerVer20Ctrl, COleControl)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::ResFullScreen)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::BookMarkEvent)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::ChangePageSize)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::SelectDanwonList)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::SelectBTNSetUp)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::SetSpeed)
    EVENT_DESCRIBED(Kavo::DKavoPlayerVer20Events::ChangeStatus)
END_EVENT_MAP()
// clang-format on

// clang-format off
BEGIN_INTERFACE_MAP(CKavoPlayerVer20Ctrl, COleControl)
    INTERFACE_PART(CKavoPlayerVer20Ctrl, IID_IObjectSafety, ObjectSafety)
END_INTERFACE_MAP()
// clang-format on

CKavoPlayerVer20Ctrl::CKavoPlayerVer20Ctrl() {
    InitializeIIDs(&Kavo::DKavoPlayerVer20::kIid, &Kavo::DKavoPlayerVer20Events::kIid);
    // MFC needs container support switched on before a window of this module can host another
    // ActiveX control, which is what CreatePlayer does.
    AfxEnableControlContainer();
    EnableSimpleFrame();
    UINT stored =
        AfxGetApp() ? AfxGetApp()->GetProfileInt(kProfileSection, kProfileMoveTime, 0) : 0;
    // OnDestroy writes the short widened to int, so a negative value comes back with its high bits
    // set: -5 is read as 0xFFFFFFFB, masked to 0xFFFB and cast back to -5. Zero doubles as
    // "nothing stored", so a saved 0 comes back as the default.
    m_nMoveTime = stored == 0 ? kDefaultMoveTime : static_cast<short>(stored & 0xFFFF);
    // Registration happens at construction, so "newest" means constructed last, even if the window
    // is created later or not at all.
    liveControls().add(this);
}

// Covers a control whose window never went through OnDestroy; after a normal OnDestroy the player
// pointers are already null. Removal from the list comes last because ReleaseModuleValues compares
// this control with newest() and would not hand PlayerKind on if it were already gone.
CKavoPlayerVer20Ctrl::~CKavoPlayerVer20Ctrl() {
    DestroyPlayers();
    DestroyPanel();
    ReleaseModuleValues();
    liveControls().remove(this);
}

// Nothing is carried out here: the code in nCode is not examined, so a request to update a menu
// item's state is answered as handled just like the command itself. These ids have no entry in the
// message map, and MFC disables menu items for which it finds no handler.
BOOL CKavoPlayerVer20Ctrl::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                    AFX_CMDHANDLERINFO* pHandlerInfo) {
    bool bookmarkItem = nID >= kFirstBookmarkCommand && nID <= kLastBookmarkCommand;
    if (bookmarkItem || nID == kJumpBackCommand || nID == kJumpForwardCommand)
        return TRUE;
    return COleControl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HRESULT CKavoPlayerVer20Ctrl::GetClassID(LPCLSID pClsid) {
    if (!pClsid)
        return E_POINTER;
    *pClsid = guid;
    return S_OK;
}

DWORD CKavoPlayerVer20Ctrl::GetMiscStatus() {
    return kMiscStatus;
}

UINT CKavoPlayerVer20Ctrl::GetUserTypeNameID() {
    return kTypeNameString;
}

void CKavoPlayerVer20Ctrl::DoPropExchange(CPropExchange* pPX) {
    DWORD version = 0;
    // The minor version goes in the low word and the major in the high word, so 1.2 would be
    // 0x00010002. The jump seconds are not exchanged here; they live in the application profile.
    pPX->ExchangeVersion(version, MAKELONG(kVersionMinor, kVersionMajor), TRUE);
    COleControl::DoPropExchange(pPX);
}

void CKavoPlayerVer20Ctrl::OnResetState() {
    COleControl::OnResetState();
}

// A base-class failure aborts window creation with -1. A missing player does not: CreatePlayer
// reports it to the viewer and the panel is still made, so later code has to cope with Player()
// being null.
int CKavoPlayerVer20Ctrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (COleControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    OnActivateInPlace(TRUE, nullptr);
    GetControlSize(&g_nCtrlWidth, &g_nCtrlHeight);
    CreatePlayer();
    CreatePanel();
    return 0;
}

void CKavoPlayerVer20Ctrl::CreatePanel() {
    m_pPanel = std::make_unique<CControlPanelDlg>(this);
    g_pPanel = m_pPanel.get();
    m_pPanel->Create(kavo::panel::kPanelTemplate, this);
    m_pPanel->MoveWindow(0, g_nCtrlHeight - kPanelHeight, g_nCtrlWidth, kPanelHeight, TRUE);
    m_pPanel->ShowWindow(SW_SHOW);
}

// Moves g_pPanel on before the panel is deleted, so the global does not point at a dead object. It
// is left alone when it names another control's panel, and becomes null when no other control is
// alive or the newest one has no panel.
void CKavoPlayerVer20Ctrl::DestroyPanel() {
    if (!m_pPanel)
        return;
    if (g_pPanel == m_pPanel.get()) {
        CKavoPlayerVer20Ctrl* newest = liveControls().newestOtherThan(this);
        g_pPanel = newest ? newest->m_pPanel.get() : nullptr;
    }
    m_pPanel.reset();
}

// Tries CWMPPlayer4 first and CMediaPlayer2 only when that fails, keeping PlayerKind in step with
// the attempt. At most one of the two pointers stays set, which Player() and KindInUse() rely on.
// If both fail, no window procedure is saved, so RestorePlayerWndProc later has nothing to do.
void CKavoPlayerVer20Ctrl::CreatePlayer() {
    SetFocus();
    g_hCtrlWnd = GetSafeHwnd();
    PlayerKind = kPlayer7;
    m_pWmpPlayer = std::make_unique<CWMPPlayer4>();
    if (!m_pWmpPlayer->Create(kWmpPlayerClsid, this, kWmpPlayerId)) {
        m_pWmpPlayer.reset();
        PlayerKind = kPlayer64;
        m_pMediaPlayer = std::make_unique<CMediaPlayer2>();
        if (!m_pMediaPlayer->Create(kMediaPlayerClsid, this, kMediaPlayerId)) {
            // Read before the wrapper is deleted, because its destruction may make calls that
            // overwrite the thread's last error.
            DWORD error = GetLastError();
            m_pMediaPlayer.reset();
            PlayerKind = kPlayerNone;
            char text[512];
            std::snprintf(text, sizeof text, kPlayerErrorFormat, static_cast<int>(error));
            ShowMessage(text);
            return;
        }
    }
    Player()->configure();
    HWND window = PlayerWindow();
    // The old procedure is stored in the member, the global and the per-window map before the
    // swap, since messages can reach PlayerWndProc as soon as SetWindowLongPtr returns.
    m_pfnSavedWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWL_WNDPROC));
    g_pfnPlayerWndProc = m_pfnSavedWndProc;
    rememberPlayerWndProc(window, m_pfnSavedWndProc);
    SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&PlayerWndProc));
    ::ShowWindow(window, SW_SHOW);
}

// Chooses by the pointer this control holds and not by PlayerKind, which may describe a newer
// control. Returns null before CreatePlayer, after DestroyPlayers and when neither player could be
// created.
kavo::control::PlayerWrapper* CKavoPlayerVer20Ctrl::Player() const {
    if (m_pWmpPlayer)
        return m_pWmpPlayer.get();
    return m_pMediaPlayer.get();
}

HWND CKavoPlayerVer20Ctrl::PlayerWindow() const {
    kavo::control::PlayerWrapper* player = Player();
    return player ? player->GetSafeHwnd() : nullptr;
}

// The narrow MessageBox does not take UTF-8, so the text is converted to the Korean code page 949
// first.
void CKavoPlayerVer20Ctrl::ShowMessage(const char* utf8Text) {
    std::string text = kavo::utf8ToCp949(utf8Text);
    MessageBox(text.c_str(), kCaption, MB_OK);
}

void CKavoPlayerVer20Ctrl::OnDestroy() {
    m_bClosing = TRUE;
    if (HasReportAddress())
        SendReport();
    StopSendingWaitingReports(); // what still waits stays in the outbox for the next run
    m_queuedOpens.clear();       // no unit opens in a window that goes
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kProfileSection, kProfileMoveTime, m_nMoveTime);
    ReleaseModuleValues();
    COleControl::OnDestroy();
    m_pPlayInfo.reset();
    RestorePlayerWndProc();
    if (m_bFullScreen)
        RemoveHook();
    DestroyPlayers();
}

// Clearing the member at the end makes a second call return at once. The global is reset only if
// it holds the same procedure that this control saved.
void CKavoPlayerVer20Ctrl::RestorePlayerWndProc() {
    if (!m_pfnSavedWndProc)
        return;
    if (HWND window = PlayerWindow()) {
        SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSavedWndProc));
        forgetPlayerWndProc(window);
    }
    if (g_pfnPlayerWndProc == m_pfnSavedWndProc)
        g_pfnPlayerWndProc = nullptr;
    m_pfnSavedWndProc = nullptr;
}

// Each window is destroyed while its wrapper object still exists, and the pointers are then
// cleared, so the destructor's repeat call finds nothing to do.
void CKavoPlayerVer20Ctrl::DestroyPlayers() {
    if (m_pWmpPlayer) {
        m_pWmpPlayer->DestroyWindow();
        m_pWmpPlayer.reset();
    }
    if (m_pMediaPlayer) {
        m_pMediaPlayer->DestroyWindow();
        m_pMediaPlayer.reset();
    }
}

// With controls A and then B alive, destroying A leaves values that name B untouched, while
// destroying B passes the window handle and player kind to A. With no other control left they
// become null and kPlayerNone. Must run while this control is still in the live list.
void CKavoPlayerVer20Ctrl::ReleaseModuleValues() {
    CKavoPlayerVer20Ctrl* newest = liveControls().newestOtherThan(this);
    if (!g_hCtrlWnd || g_hCtrlWnd == GetSafeHwnd())
        g_hCtrlWnd = newest ? newest->GetSafeHwnd() : nullptr;
    if (liveControls().newest() == this)
        PlayerKind = newest ? newest->KindInUse() : kPlayerNone;
}

// Lets another control's teardown recompute PlayerKind from what this control really holds. The
// members are tested in the same order as in Player().
int CKavoPlayerVer20Ctrl::KindInUse() const {
    if (m_pWmpPlayer)
        return kPlayer7;
    return m_pMediaPlayer ? kPlayer64 : kPlayerNone;
}

BOOL CKavoPlayerVer20Ctrl::InitPlayInfo(const char* strAsp_Url, const char* strUser_ID,
                                        const char* strLec_Req_Num, const char* strLec_CD,
                                        const char* strSer_IP, SHORT nKind) {
    // The new record is filled completely before it replaces the old one, which is freed by the
    // move. Whatever the previous record had gathered is dropped with it.
    auto record = std::make_unique<PlayInfo>();
    copyField(record->szReportUrl, strAsp_Url);
    copyField(record->szUserId, strUser_ID);
    copyField(record->szLecReqNum, strLec_Req_Num);
    copyField(record->szLecCode, strLec_CD);
    copyField(record->szServerIp, strSer_IP);
    m_pPlayInfo = std::move(record);
    m_nKind = nKind;
    return TRUE;
}

// CString keeps its own copy, so the caller's buffers may go away afterwards. The names are stored
// before the panel is refreshed, and they stay available through GetCtrlName, with indexes 0 to 3
// in parameter order.
BOOL CKavoPlayerVer20Ctrl::SetCtrlName(const char* strTname, const char* strKName,
                                       const char* strDName, const char* strDLName) {
    m_strCtrlName[0] = strTname;
    m_strCtrlName[1] = strKName;
    m_strCtrlName[2] = strDName;
    m_strCtrlName[3] = strDLName;
    PanelShowFieldNames();
    return TRUE;
}

// IObjectSafety: every interface the control has is safe for untrusted callers and data.

IMPLEMENT_INTERFACE_PART_UNKNOWN(CKavoPlayerVer20Ctrl, ObjectSafety)

HRESULT CKavoPlayerVer20Ctrl::XObjectSafety::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported,
                                                                       DWORD* enabled) {
    METHOD_PROLOGUE(CKavoPlayerVer20Ctrl, ObjectSafety);
    IUnknown* found = nullptr;
    // Only the existence of the interface matters, so the reference is released at once and the
    // pointer serves merely as a found flag afterwards. The options are written even when the
    // answer is E_NOINTERFACE.
    pThis->ExternalQueryInterface(&iid, reinterpret_cast<void**>(&found));
    if (found)
        found->Release();
    if (supported)
        *supported = kSafeForScripting;
    if (enabled)
        *enabled = kSafeForScripting;
    return found ? S_OK : E_NOINTERFACE;
}

HRESULT CKavoPlayerVer20Ctrl::XObjectSafety::SetInterfaceSafetyOptions(REFIID iid, DWORD mask,
                                                                       DWORD enabled) {
    METHOD_PROLOGUE(CKavoPlayerVer20Ctrl, ObjectSafety);
    IUnknown* found = nullptr;
    pThis->ExternalQueryInterface(&iid, reinterpret_cast<void**>(&found));
    if (!found)
        return E_NOINTERFACE;
    found->Release();
    // A mask that names an option other than the supported one is refused.
    if (mask & ~kSafeForScripting)
        return E_FAIL;
    // Each option named in the mask must also be enabled, since the control has no way to switch
    // it off. If the option's bit were 1, mask 1 with enabled 1 succeeds, mask 1 with enabled 0
    // fails, and mask 0 succeeds whatever enabled holds.
    return (mask & enabled) == mask ? S_OK : E_FAIL;
}
