#pragma once
// The lecture-video control: hosts a media player, paints the idle screen, answers the
// page's script and fires its events. One control per process is assumed by the module-wide
// values below; a second control takes them over, and whichever control is destroyed clears
// only the values that still name it. User-interface thread only.

#include "platform/afx.h"

#include "KavoPlayerVer20_interface.h"

#include "control/live_controls.h"
#include "control/media_player2.h"
#include "control/play_info.h"
#include "control/wmp_player4.h"
#include "panel/panel_owner.h"
#include "status/viewing_record.h"

#include <deque>
#include <memory>
#include <string>

namespace Kavo = kavo::idl::KAVOPLAYERVER20Lib;

class CControlPanelDlg;

namespace kavo::status {
enum class ReportValues;
}

// Module-wide values: the control that was created last.
extern int PlayerKind;
extern HWND g_hCtrlWnd;
extern CControlPanelDlg* g_pPanel;
extern WNDPROC g_pfnPlayerWndProc;
extern int g_nDisplaySize;
extern HHOOK g_hFullScreenHook;
extern int g_nCtrlWidth;
extern int g_nCtrlHeight;

class CKavoPlayerVer20Ctrl : public COleControl, public kavo::panel::PanelOwner {
    DECLARE_DYNAMIC(CKavoPlayerVer20Ctrl)
    DECLARE_OLECREATE_EX(CKavoPlayerVer20Ctrl)
    DECLARE_OLETYPELIB(CKavoPlayerVer20Ctrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
    DECLARE_EVENT_MAP()

public:
    CKavoPlayerVer20Ctrl();
    ~CKavoPlayerVer20Ctrl() override;

    // Script methods.
    BOOL FilePause();
    BOOL FilePlay();
    BOOL FileStop();
    BSTR GetAllPlayClock();
    LONG GetBuffering() override;
    BSTR GetCurClock();
    double GetPosition();
    SHORT GetWinVer();
    double GetAllPlayTime();
    BOOL SetVolumeLev(LONG i_volume) override;
    BOOL SetPosition(LONG i_Position) override;
    BOOL SetMute() override;
    BOOL SeekForward();
    BOOL SeekBackWard();
    BOOL SetDisplaySize(SHORT i_nSize);
    BOOL SetFullMode(SHORT i_nValue);
    BOOL BackTimeSec(SHORT i_nValue);
    BOOL ForTimeSec(SHORT i_nValue);
    void BMAddResult(const char* i_strBookmark);
    BOOL BMarkList(const char* strValue_1, const char* strValue_2, const char* strValue_3,
                   const char* strValue_4, const char* strValue_5, const char* strValue_6,
                   const char* strValue_7, const char* strValue_8, const char* strValue_9,
                   const char* strValue_10);
    LONG GetBandWidth();
    BOOL SetMainTitle(const char* strTitle, SHORT nTitleColor, SHORT nTitleSize,
                      const char* strContent, SHORT nContentColor, SHORT nContentSize);
    BOOL SetLectureInfo(const char* strTname, const char* strLecName, const char* strUintName);
    BOOL SetDanWonList(const char* strCode, const char* strDanWonList, SHORT nSetValue);
    BSTR ResultData();
    BOOL InitPlayInfo(const char* strAsp_Url, const char* strUser_ID, const char* strLec_Req_Num,
                      const char* strLec_CD, const char* strSer_IP, SHORT nKind);
    BOOL SetCtrlName(const char* strTname, const char* strKName, const char* strDName,
                     const char* strDLName);
    // A FileOpen that arrives while another one or a report's delivery is in progress (a page
    // timer running inside a message box) waits its turn: it runs once they are done, in the
    // order the calls came, and returns TRUE meanwhile.
    BOOL FileOpen(const char* strPath, const char* strUnit_CD, SHORT nLec_His_Flag,
                  const char* strTime);
    void AboutBox();

    // Operations of the control panel.
    void PanelCommand(LONG nCommand) override;
    void JumpBy(SHORT nSeconds, int nDirection) override;
    void SetMoveTime(SHORT nSeconds) override;
    BOOL GoToBookmark(int nNumber) override;
    void FireSetSpeed(double dSpeed) override;
    void FireChangePageSize(SHORT nMode) override;
    void FireSelectBTNSetUp() override;
    // Sends the report of the unit that was playing (when there is an address), then fires
    // SelectDanwonList with `code`.
    void OnUnitSelected(const char* code) override;
    // What the panel shows of the control's state.
    BOOL IsFullScreen() const override { return m_bFullScreen; }
    BOOL IsMuted() const override { return m_bMute; }
    // Bookmark `index` + 1 as a clock text, empty when not set (index 0..9).
    const CString& GetBookmark(int index) const override { return m_strBookmark[index]; }
    // Name `index` + 1 of SetCtrlName (index 0..3).
    const CString& GetCtrlName(int index) const override { return m_strCtrlName[index]; }
    // Esc, and the arrows for the panel's jump-seconds edit, before they are dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The bookmark and jump items of the right-button menu count as handled here.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    HRESULT GetClassID(LPCLSID pClsid) override;
    DWORD GetMiscStatus() override;
    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    UINT GetUserTypeNameID() override;
    LPCLSID GetPropPageIDs(ULONG& cPropPages) override;

protected:
    void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnPlayerRClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFullScreenDblClk(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPlayerDblClk(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFullScreenRClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFullScreenKeyDown(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMenuPlay();
    afx_msg void OnMenuPause();
    afx_msg void OnMenuStop();
    afx_msg void OnMenuLouder();
    afx_msg void OnMenuSofter();
    afx_msg void OnMenuMute();
    afx_msg void OnMenuAddBookmark();
    afx_msg void OnMenuFullScreen();
    afx_msg void OnMenuLeaveFullScreen();
    afx_msg void OnMenuOwnSize();
    afx_msg void OnMenuDoubleSize();
    afx_msg void OnMenuFillWindow();
    DECLARE_MESSAGE_MAP()

    // clang-format off
    BEGIN_INTERFACE_PART(ObjectSafety, IObjectSafety)
        HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
        HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;
    END_INTERFACE_PART(ObjectSafety)
    // clang-format on

private:
    // The player window's procedure while the control hosts it, and the full-screen hook.
    static LRESULT CALLBACK PlayerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FullScreenHookProc(int code, WPARAM wParam, LPARAM lParam);

    void CreatePlayer();
    void DestroyPlayers();
    // The player in use (by PlayerKind), or null.
    kavo::control::PlayerWrapper* Player() const;
    bool HasPlayer() const { return m_pWmpPlayer || m_pMediaPlayer; }
    int KindInUse() const;
    HWND PlayerWindow() const;
    // The player's position and duration as clock texts hh:mm:ss ("00:00:00" without a
    // player), and as whole seconds (-1 without a player).
    std::string CurClockText() const;
    std::string AllPlayClockText() const;
    double PositionSeconds() const;
    double DurationSeconds() const;
    void ShowMessage(const char* utf8Text);
    void RestorePlayerWndProc();
    void RemoveHook();
    // Releases the module-wide values that still name this control.
    void ReleaseModuleValues();
    void DrawIdleScreen(HDC hdc, const CRect& area);
    void LeaveFullScreen();
    // Puts m_dSpeed as the player's rate (after SetSpeed was fired for it); scanning sets its
    // own rates.
    void PlayAtChosenSpeed();

    // The status timer, the right-button menu, the keys and the viewing report (status/).
    void WatchFullScreen();
    int ReadStatus(long& bufferingPercent);
    void MoveJumpEditCaret(int step);
    void GoToBookmarkItem(UINT id);
    void StepVolume(int step);
    void ApplyDisplaySizeFromMenu(SHORT mode);
    // FileOpen's work for one unit, and the opens that waited their turn.
    BOOL OpenUnit(const char* strPath, const char* strUnit_CD, SHORT nLec_His_Flag,
                  const char* strTime);
    void RunQueuedOpens();
    std::string ReportText(kavo::status::ReportValues values);
    bool HasReportAddress() const;
    // Delivers the reports waiting in the outbox for the current report's server and then the
    // current one, within one request's time bound; "Send Error" when the current one's
    // request did not go through.
    void SendReport();
    // Starts the delivery of the reports waiting in the outbox on the resender's thread,
    // telling the viewer nothing; playback does not wait for it.
    void SendWaitingReports();
    // Stops that delivery (a request in progress is cancelled and its report waits).
    void StopSendingWaitingReports();
    // The panel: made, docked and shown at window creation, deleted with the control.
    void CreatePanel();
    void DestroyPanel();
    // The panel's operations; nothing while there is no panel window.
    CControlPanelDlg* Panel() const;
    void PanelShowFieldNames();
    void PanelUpdateBookmarkButtons();
    void PanelUpdateMuteButton();
    void PanelSelectSpeed(double speed);
    void PanelSetStatusText(const CString& text);
    void PanelSetSeekPosition(double duration, double position);
    void PanelUpdatePlayButton(int glyph);
    void PanelSetVolumePosition(int position);
    void PanelDock(int cx, int cy);
    void PanelAppendLectureInfo(const char* teacher, const char* lecture, const char* unit);
    void PanelAddUnit(const char* code, const char* name, SHORT nSetValue);

    std::unique_ptr<CWMPPlayer4> m_pWmpPlayer;
    std::unique_ptr<CMediaPlayer2> m_pMediaPlayer;
    // This control's panel; g_pPanel names the panel of the newest control.
    std::unique_ptr<CControlPanelDlg> m_pPanel;
    short m_nLastStatus = 0;
    int m_nKind = 0;
    std::unique_ptr<PlayInfo> m_pPlayInfo;
    BOOL m_bScanning = FALSE;
    // The seconds since FileOpen, the tenth slots and whether a report is due.
    kavo::status::ViewingRecord m_record;
    double m_dSpeed = 1.0;
    short m_nMoveTime = 0;
    int m_nVolume = 0;
    int m_nWinVer = 0;
    BOOL m_bMute = FALSE;
    BOOL m_bFullScreen = FALSE;
    CString m_strTitle;
    CString m_strContent;
    int m_nTitleColor = 0;
    int m_nContentColor = 0;
    int m_nTitleSize = 0;
    int m_nContentSize = 0;
    BOOL m_bVideoShown = FALSE;
    BOOL m_bAtEnd = FALSE;
    // The outbox was tried once playback first ran.
    BOOL m_bOutboxTried = FALSE;
    // A unit is being opened, or a report delivered (either may show a message box).
    BOOL m_bOpening = FALSE;
    BOOL m_bReporting = FALSE;
    // The window is being destroyed.
    BOOL m_bClosing = FALSE;
    struct QueuedOpen {
        std::string path;
        std::string unitCode;
        SHORT lecHisFlag;
        std::string time;
    };
    std::deque<QueuedOpen> m_queuedOpens;
    // Opens run from the queue since the outermost FileOpen began; at most kMaxChainedOpens.
    std::size_t m_nChainedOpens = 0;
    CString m_strBookmark[10];
    CString m_strCtrlName[4];
    // The procedure this control replaced on its own player window.
    WNDPROC m_pfnSavedWndProc = nullptr;
    kavo::ole::ModuleReference m_module;
};
