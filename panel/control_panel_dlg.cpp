/*
 * Connects the viewer's actions on the panel with the object behind m_pCtrl. Input arrives as
 * button clicks, as commands that OnCommand matches by sender, and as WM_PANEL_* notifications,
 * and leaves as calls on m_pCtrl; the public operations carry state the other way, into the
 * widgets. They need a created dialog, since OnInitDialog attaches the widgets. m_pCtrl must be
 * valid by then too, because initialisation already asks it for bookmarks. A seek drag is shared
 * state: m_bSeekDragging holds off position updates while the buffering timer is stopped, and
 * m_nDuration later turns the released thumb into seconds.
 */
#include "panel/control_panel_dlg.h"

#include "panel/panel_arithmetic.h"
#include "panel/panel_items.h"
#include "panel/panel_layout.h"
#include "panel/panel_messages.h"
#include "skin/buffering_bar.h"
#include "skin/slider_skin.h"

#include "platform/base/codepage.h"
#include "platform/controls/commctrl.h"

#include <cstdlib>

using namespace kavo::panel;

namespace {

// Held as UTF-8; InitFields converts it to code page 949 before it reaches the window.
constexpr char kStatusAtStart[] = "[재생시간 00:00:00/00:00:00] ";
constexpr char kBookmarkLabel[] = "BookMark";
constexpr char kSpeedLabel[] = "Speed";
constexpr char kNameFormat[] = "%s : ";
// OnSeekSlider takes this wParam as the start of a drag and any other value as its release.
constexpr int kSeekThumbPressed = 1;
constexpr LRESULT kHandled = 1;
constexpr UINT kSliderSkin = SKIN_HSTRETCH | SKIN_HMARGIN;

// ChangePageSize's modes.
constexpr SHORT kFullSizeMode = 1;
constexpr SHORT kStdSizeMode = 0;

// The senders whose command gives the keyboard focus to the buffering bar.
constexpr int kFocusToBarIds[] = {kInfoLineIds[0],  kInfoLineIds[1], kInfoLineIds[2], kFourthNameId,
                                  kBookmarkLabelId, kSpeedLabelId,   kFullSizeId,     kStdSizeId,
                                  kSetupId,         kJumpBackId,     kJumpForwardId};

// `slot` counts from 0 here: slot 2 gives 8 + 4 = 12 when empty and 13 when set.
UINT bookmarkSkin(int slot, bool set) {
    return kSkinFirstBookmark + 2 * UINT(slot) + (set ? 1 : 0);
}

// The normal speed, index 2, gives 28 + 4 = 32, or 33 when chosen.
UINT speedSkin(int index, bool chosen) {
    return kSkinFirstSpeed + 2 * UINT(index) + (chosen ? 1 : 0);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CControlPanelDlg, CSkinDialog)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_PANEL_BUTTONHOVER, OnButtonHover)
    ON_MESSAGE(WM_PANEL_SEEKSLIDER, OnSeekSlider)
    ON_MESSAGE(WM_PANEL_VOLUMESLIDER, OnVolumeSlider)
    ON_MESSAGE(WM_PANEL_UNITSELECTED, OnUnitSelected)
    ON_MESSAGE(WM_PANEL_EDITKILLFOCUS, OnEditKillFocus)
    ON_BN_CLICKED(kPlayId, OnPlay)
    ON_BN_CLICKED(kFullScreenId, OnFullScreen)
    ON_BN_CLICKED(kStopId, OnStop)
    ON_BN_CLICKED(kBackwardId, OnBackward)
    ON_BN_CLICKED(kForwardId, OnForward)
END_MESSAGE_MAP()
// clang-format on

CControlPanelDlg::CControlPanelDlg(kavo::panel::PanelOwner* pCtrl, CWnd* pParent)
    : CSkinDialog(kPanelTemplate, pParent), m_pCtrl(pCtrl) {}

CControlPanelDlg::~CControlPanelDlg() = default;

// DDX_Control subclasses an item on the first exchange and leaves an attached widget alone later,
// so each id must exist in the template. The status, name and label edits are left out because
// InitFields attaches them; a widget can be attached to one window only, so keep each in one
// place.
void CControlPanelDlg::DoDataExchange(CDataExchange* pDX) {
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBufferingBarId, m_progressBuffer);
    DDX_Control(pDX, kMoveTimeEditId, m_editMoveTime);
    DDX_Control(pDX, kUnitListId, m_comboUnit);
    DDX_Control(pDX, kSeekSliderId, m_sliderSeek);
    DDX_Control(pDX, kVolumeSliderId, m_sliderVolume);
    DDX_Control(pDX, kPlayId, m_btnPlay);
    DDX_Control(pDX, kBackwardId, m_btnBackward);
    DDX_Control(pDX, kForwardId, m_btnForward);
    DDX_Control(pDX, kFullScreenId, m_btnFullScreen);
    DDX_Control(pDX, kStopId, m_btnStop);
    for (std::size_t i = 0; i < m_btnCorner.size(); ++i)
        DDX_Control(pDX, kCornerIds[i], m_btnCorner[i]);
    // Bookmark ids run from 212 to 221 without a gap and can be computed; the speed ids jump from
    // 225 to 229 and must come from their table.
    for (int k = 0; k < kBookmarkSlots; ++k)
        DDX_Control(pDX, kFirstBookmarkId + k, m_btnBookmark[k]);
    for (std::size_t j = 0; j < m_btnSpeed.size(); ++j)
        DDX_Control(pDX, kSpeedIds[j], m_btnSpeed[j]);
    DDX_Control(pDX, kJumpBackId, m_btnJumpBack);
    DDX_Control(pDX, kJumpForwardId, m_btnJumpForward);
    DDX_Control(pDX, kFullSizeId, m_btnFullSize);
    DDX_Control(pDX, kStdSizeId, m_btnStdSize);
    DDX_Control(pDX, kSetupId, m_btnSetup);
    DDX_Control(pDX, kMuteId, m_btnMute);
}

// The base call has to come first: MFC's dialog initialisation runs DoDataExchange, and the steps
// below work on the widgets attached there.
BOOL CControlPanelDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    LayoutControls();
    InitMoveTime();
    kavo::skin::ConfigureBufferingBar(m_progressBuffer);
    SetBitmap(kBackgroundBitmap, BG_STRETCH);
    InitSliders();
    InitFields();
    InitButtonSkins();
    InitUnitList();
    m_editMoveTime.m_crBack = kPanelColor;
    m_editMoveTime.RedrawBackground();
    // Four characters keep a typed jump at 9999 or less, which fits the SHORT it is later cast to.
    // The limit governs typing, not SetWindowText.
    m_editMoveTime.SendMessage(EM_LIMITTEXT, kMoveTimeLimit);
    SetTimer(kBufferingTimerId, kBufferingTimerPeriod, nullptr);
    return TRUE;
}

// A stored 0, a missing entry and a missing application object look the same here, and each leads
// to kDefaultMoveTime. Nothing is written back to the profile.
void CControlPanelDlg::InitMoveTime() {
    CWinApp* app = AfxGetApp();
    auto stored = [app] {
        return app ? int(app->GetProfileInt(kProfileSection, kProfileMoveTime, 0)) : 0;
    };
    CString text;
    if (stored() == 0)
        text.Format("%d", int(kDefaultMoveTime));
    else
        text.Format("%d", stored());
    m_editMoveTime.SetWindowText(text);
}

// The range is set before the thumb: a trackbar starts with the range 0 to 100 and holds its
// position inside it, so the full volume position of 1000 would not fit earlier.
void CControlPanelDlg::InitSliders() {
    m_sliderSeek.InitSkin(kChannelBitmap, kThumbBitmap, kThumbBitmap, kSliderSkin);
    m_sliderSeek.SetRange(0, kSeekRange, FALSE);
    m_sliderSeek.SendMessage(TBM_SETPAGESIZE, 0, kSeekPage);
    m_sliderVolume.InitSkin(kChannelBitmap, kThumbBitmap, kThumbBitmap, kSliderSkin);
    m_sliderVolume.SetRange(0, kVolumeRange, FALSE);
    m_sliderVolume.SendMessage(TBM_SETPAGESIZE, 0, kVolumePage);
    m_sliderVolume.SetThumbPos(kVolumeRange);
}

// SubclassDlgItem can attach a field only once, so call this a single time per field, when the
// dialog's items exist.
void CControlPanelDlg::InitField(CSkinEdit& field, int id, BOOL editable) {
    field.SubclassDlgItem(id, this);
    field.m_bEditable = editable;
    field.m_crBack = kPanelColor;
    field.RedrawBackground();
    field.m_crText = kFieldTextColor;
    field.RedrawBackground();
}

void CControlPanelDlg::InitFields() {
    InitField(m_editStatus, kStatusLineId, FALSE);
    m_editStatus.SetWindowText(kavo::utf8ToCp949(kStatusAtStart).c_str());
    for (std::size_t i = 0; i < m_editInfo.size(); ++i)
        InitField(m_editInfo[i], kInfoLineIds[i]);
    InitField(m_editInfo4, kFourthNameId);
    InitField(m_editBookmarkLabel, kBookmarkLabelId);
    m_editBookmarkLabel.SetWindowText(kBookmarkLabel);
    InitField(m_editSpeedLabel, kSpeedLabelId);
    m_editSpeedLabel.SetWindowText(kSpeedLabel);
}

// The list stays hidden until ShowFieldNames finds a fourth name to put beside it.
void CControlPanelDlg::InitUnitList() {
    m_comboUnit.m_crBack = kPanelColor;
    m_comboUnit.RedrawBackground();
    m_comboUnit.ShowWindow(SW_HIDE);
}

// The lambda only switches hovering on; passing false leaves the button's own default. Play starts
// with the pause glyph until UpdatePlayButton is told otherwise. The bookmark skins come last
// through UpdateBookmarkButtons, since they depend on what m_pCtrl holds.
void CControlPanelDlg::InitButtonSkins() {
    auto skin = [](CSkinButton& button, UINT index, bool hover) {
        button.SetSkinIndex(index);
        if (hover)
            button.m_bHoverEnabled = TRUE;
    };
    skin(m_btnPlay, kSkinPauseGlyph, true);
    skin(m_btnForward, kSkinForward, true);
    skin(m_btnBackward, kSkinBackward, true);
    skin(m_btnStop, kSkinStop, true);
    skin(m_btnFullScreen, kSkinFullScreen, true);
    for (std::size_t i = 0; i < m_btnCorner.size(); ++i)
        skin(m_btnCorner[i], kSkinFirstCorner + UINT(i), true);
    for (std::size_t j = 0; j < m_btnSpeed.size(); ++j)
        skin(m_btnSpeed[j], speedSkin(int(j), int(j) == kNormalSpeedIndex), false);
    skin(m_btnJumpBack, kSkinJumpBack, true);
    skin(m_btnJumpForward, kSkinJumpForward, true);
    skin(m_btnFullSize, kSkinFullSize, true);
    skin(m_btnStdSize, kSkinStdSize, true);
    skin(m_btnSetup, kSkinSetup, true);
    skin(m_btnMute, kSkinSpeaker, false);
    UpdateBookmarkButtons();
}

// Positions are worked out from the present client width, so this must run again whenever the
// width changes. Ids with no item in the dialog are skipped.
void CControlPanelDlg::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    for (const PanelPlacement& placed : panel_layout::place(client.Width()))
        if (CWnd* item = GetDlgItem(placed.id))
            item->MoveWindow(&placed.rect, TRUE);
}

// A named line is overwritten with "name : ", which drops values added by AppendLectureInfo, so
// call this one first. An empty name hides its line but leaves the old text in it.
void CControlPanelDlg::ShowFieldNames() {
    auto show = [this](CWnd& line, int index) {
        const CString& name = m_pCtrl->GetCtrlName(index);
        if (name.IsEmpty()) {
            line.ShowWindow(SW_HIDE);
            return false;
        }
        CString text;
        text.Format(kNameFormat, static_cast<LPCSTR>(name));
        line.SetWindowText(text);
        line.ShowWindow(SW_SHOW);
        return true;
    };
    for (std::size_t i = 0; i < m_editInfo.size(); ++i)
        show(m_editInfo[i], int(i));
    // The fourth name also decides whether the unit list is visible.
    const bool units = show(m_editInfo4, int(m_editInfo.size()));
    m_comboUnit.ShowWindow(units ? SW_SHOW : SW_HIDE);
}

// Appends to the text already there: "Title : " and "Algebra" become "Title : Algebra", and a
// second call appends again unless ShowFieldNames resets the line. A null value adds nothing, and
// a hidden line stays hidden.
void CControlPanelDlg::AppendLectureInfo(const char* first, const char* second, const char* third) {
    const char* values[] = {first, second, third};
    for (std::size_t i = 0; i < m_editInfo.size(); ++i) {
        CString text;
        m_editInfo[i].GetWindowText(text);
        text += values[i] ? values[i] : "";
        m_editInfo[i].SetWindowText(text);
    }
}

// GetBookmark is asked with slots from 0, while OnCommand passes k + 1 to GoToBookmark; keep the
// two numberings apart.
void CControlPanelDlg::UpdateBookmarkButtons() {
    for (int k = 0; k < kBookmarkSlots; ++k)
        m_btnBookmark[k].SetSkinIndex(bookmarkSkin(k, !m_pCtrl->GetBookmark(k).IsEmpty()));
    for (CSkinButton& slot : m_btnBookmark)
        RepaintButton(slot);
}

void CControlPanelDlg::UpdateMuteButton() {
    m_btnMute.SetSkinIndex(m_pCtrl->IsMuted() ? kSkinSpeakerMuted : kSkinSpeaker);
    RepaintUnlessFullScreen(m_btnMute);
}

// The skin index changes in full screen too; only the repaint is held back.
void CControlPanelDlg::UpdatePlayButton(int state) {
    if (state == kPlayButtonPlaying)
        m_btnPlay.SetSkinIndex(kSkinPauseGlyph);
    else if (state == kPlayButtonPaused)
        m_btnPlay.SetSkinIndex(kSkinPlayGlyph);
    RepaintUnlessFullScreen(m_btnPlay);
}

void CControlPanelDlg::SetStatusText(const char* text) {
    m_editStatus.SetWindowText(text);
}

// During a drag the whole update is dropped: the thumb stays with the mouse, and m_nDuration keeps
// the length known before the drag.
void CControlPanelDlg::SetSeekPosition(double total, double current) {
    if (m_bSeekDragging)
        return;
    // Kept in whole seconds for OnSeekSlider; 599.9 becomes 599.
    m_nDuration = panel_arithmetic::truncatedToInt(total);
    // 150 of 600 seconds puts the thumb at 150 x 10000 / 600 = 2500.
    m_sliderSeek.SetThumbPos(panel_arithmetic::seekThumbPosition(total, current));
    m_sliderSeek.InvalidateRect(nullptr, FALSE);
}

void CControlPanelDlg::SetVolumePosition(int position) {
    m_sliderVolume.SetThumbPos(position);
}

// Null strings are added as empty ones. A `select` other than 1 leaves the selection as it is.
void CControlPanelDlg::AddUnit(const char* code, const char* name, int select) {
    m_comboUnit.AddItem(code ? code : "", name ? name : "");
    if (select == 1)
        m_comboUnit.SelectLast();
}

void CControlPanelDlg::SelectSpeed(double speed) {
    if (std::optional<int> index = panel_arithmetic::speedIndex(speed))
        SelectSpeedIndex(*index);
}

// Both a click and SelectSpeed end here, so a speed set from the control's side is fired as well,
// except in full screen. `index` is not checked and must be 0 to 7. The whole row gets new skins
// so that one button alone shows as chosen: index 3 gives button 3 the skin 28 + 6 + 1 = 35.
void CControlPanelDlg::SelectSpeedIndex(int index) {
    if (!m_pCtrl->IsFullScreen())
        m_pCtrl->FireSetSpeed(kSpeeds[index]);
    for (std::size_t j = 0; j < m_btnSpeed.size(); ++j)
        m_btnSpeed[j].SetSkinIndex(speedSkin(int(j), int(j) == index));
    for (CSkinButton& button : m_btnSpeed)
        RepaintButton(button);
}

// The panel has no WS_CLIPCHILDREN, so invalidating it invalidates the children under the
// area too, as the window system does for such a parent.
void CControlPanelDlg::InvalidatePanel() {
    InvalidateRect(nullptr, FALSE);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        child->InvalidateRect(nullptr, FALSE);
}

void CControlPanelDlg::RepaintButton(CSkinButton& button) {
    button.InvalidateRect(nullptr, FALSE);
}

void CControlPanelDlg::RepaintUnlessFullScreen(CSkinButton& button) {
    if (!m_pCtrl->IsFullScreen())
        RepaintButton(button);
}

// A command from a menu or an accelerator has a null lParam and so matches no item.
bool CControlPanelDlg::IsSender(LPARAM lParam, int id) const {
    // The sender's own parent and id rule out almost every item at once; the dialog's lookup
    // then settles it (the first child with the id is the item).
    auto sender = reinterpret_cast<HWND>(lParam);
    if (!sender || ::GetParent(sender) != m_hWnd || ::GetDlgCtrlID(sender) != id)
        return false;
    // This overload yields the bare handle, with no temporary CWnd made for each lookup.
    HWND item = nullptr;
    GetDlgItem(id, &item);
    return item == sender;
}

int CControlPanelDlg::SenderSpeed(LPARAM lParam) const {
    for (std::size_t j = 0; j < kSpeedIds.size(); ++j)
        if (IsSender(lParam, kSpeedIds[j]))
            return int(j);
    return -1;
}

// Callers convert the text with atoi, so an empty edit or one without leading digits counts as 0
// seconds.
CString CControlPanelDlg::MoveTimeText() const {
    CString text;
    GetDlgItemText(kMoveTimeEditId, text);
    return text;
}

// Matches the sending window alone; the notification code in wParam is not looked at, so whatever
// notification a listed item sends has its effect. The command then goes on to the base in every
// case, which leads to the message map and the ON_BN_CLICKED handlers.
BOOL CControlPanelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    for (int k = 0; k < kBookmarkSlots; ++k)
        if (IsSender(lParam, kFirstBookmarkId + k))
            m_pCtrl->GoToBookmark(k + 1);
    if (int speed = SenderSpeed(lParam); speed >= 0)
        SelectSpeedIndex(speed);
    // The jump length is read from its edit only when a jump button sent the command.
    auto seconds = [this] { return static_cast<SHORT>(std::atoi(MoveTimeText())); };
    if (IsSender(lParam, kJumpBackId))
        m_pCtrl->JumpBy(seconds(), kJumpBackDirection);
    if (IsSender(lParam, kJumpForwardId))
        m_pCtrl->JumpBy(seconds(), kJumpForwardDirection);
    if (IsSender(lParam, kMuteId))
        m_pCtrl->SetMute();
    // An edit also reports gaining the focus as a command, so the name and label lines pass the
    // focus straight on to the bar.
    for (int id : kFocusToBarIds)
        if (IsSender(lParam, id))
            m_progressBuffer.SetFocus();
    if (IsSender(lParam, kFullSizeId))
        m_pCtrl->FireChangePageSize(kFullSizeMode);
    if (IsSender(lParam, kStdSizeId))
        m_pCtrl->FireChangePageSize(kStdSizeMode);
    if (IsSender(lParam, kSetupId))
        m_pCtrl->FireSelectBTNSetUp();
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CControlPanelDlg::OnPlay() {
    m_pCtrl->PanelCommand(kPanelPlayPause);
}

void CControlPanelDlg::OnFullScreen() {
    m_pCtrl->PanelCommand(kPanelFullScreen);
}

void CControlPanelDlg::OnStop() {
    m_pCtrl->PanelCommand(kPanelStop);
}

void CControlPanelDlg::OnBackward() {
    m_pCtrl->PanelCommand(kPanelBackward);
}

void CControlPanelDlg::OnForward() {
    m_pCtrl->PanelCommand(kPanelForward);
}

// The level is asked for on each tick, full screen or not; only drawing it depends on the mode.
void CControlPanelDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kBufferingTimerId) {
        const LONG percent = m_pCtrl->GetBuffering();
        if (!m_pCtrl->IsFullScreen())
            m_progressBuffer.SetPos(int(percent));
    }
    CSkinDialog::OnTimer(nIDEvent);
}

LRESULT CControlPanelDlg::OnButtonHover(WPARAM, LPARAM) {
    for (CSkinButton* button :
         {&m_btnPlay, &m_btnForward, &m_btnBackward, &m_btnStop, &m_btnFullScreen, &m_btnFullSize,
          &m_btnStdSize, &m_btnSetup, &m_btnJumpBack, &m_btnJumpForward})
        RepaintButton(*button);
    return kHandled;
}

// Without capture, the dialog gets mouse moves only over its own surface, so a hover flag still
// set belongs to a button the cursor has left. Clearing the group's flags keeps the next move from
// invalidating the whole panel again.
void CControlPanelDlg::OnMouseMove(UINT nFlags, CPoint point) {
    const std::initializer_list<CSkinButton*> groups[] = {
        {&m_btnPlay, &m_btnForward, &m_btnBackward, &m_btnStop, &m_btnFullScreen},
        {&m_btnJumpBack, &m_btnJumpForward},
        {&m_btnFullSize, &m_btnStdSize, &m_btnSetup},
    };
    for (const auto& group : groups) {
        bool hovered = false;
        for (const CSkinButton* button : group)
            hovered = hovered || button->m_bHovered;
        if (!hovered)
            continue;
        InvalidatePanel();
        for (CSkinButton* button : group)
            button->m_bHovered = FALSE;
    }
    CSkinDialog::OnMouseMove(nFlags, point);
}

LRESULT CControlPanelDlg::OnSeekSlider(WPARAM wParam, LPARAM) {
    if (wParam == kSeekThumbPressed) {
        m_bSeekDragging = TRUE;
        KillTimer(kBufferingTimerId);
        return kHandled;
    }
    // The drag ends before SetPosition, so a position reported back during that call is no longer
    // dropped.
    EndSeekDrag();
    const int position = int(m_sliderSeek.SendMessage(TBM_GETPOS));
    // Thumb 2500 with a duration of 600 asks for second 2500 x 600 / 10000 = 150.
    m_pCtrl->SetPosition(panel_arithmetic::seekTarget(position, m_nDuration));
    m_sliderSeek.InvalidateRect(nullptr, FALSE);
    return kHandled;
}

// SetTimer with an id already in use replaces that timer, so a call while it runs adds no second
// one.
void CControlPanelDlg::EndSeekDrag() {
    SetTimer(kBufferingTimerId, kBufferingTimerPeriod, nullptr);
    m_bSeekDragging = FALSE;
}

// The seek slider's own release comes before its standard control ends the tracking, so a
// drag still running here is one whose release never came: the slider lost the mouse (to a
// message box, another window, a lost activation). The drag ends without seeking; the timer
// and the position updates run again.
void CControlPanelDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // The volume slider sends WM_HSCROLL as well, and pScrollBar is null for a window's own scroll
    // bar.
    const bool fromSeekSlider =
        pScrollBar && pScrollBar->GetSafeHwnd() == m_sliderSeek.GetSafeHwnd();
    // After a normal release OnSeekSlider has already cleared the flag, so the end of tracking
    // does nothing more.
    if (fromSeekSlider && nSBCode == TB_ENDTRACK && m_bSeekDragging)
        EndSeekDrag();
    CSkinDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// While muted the thumb still moves, but no level is passed on. Otherwise position 500 gives
// -1500.
LRESULT CControlPanelDlg::OnVolumeSlider(WPARAM, LPARAM) {
    const int position = int(m_sliderVolume.SendMessage(TBM_GETPOS));
    if (!m_pCtrl->IsMuted())
        m_pCtrl->SetVolumeLev(panel_arithmetic::volumeLevel(position));
    m_sliderVolume.InvalidateRect(nullptr, FALSE);
    return kHandled;
}

LRESULT CControlPanelDlg::OnUnitSelected(WPARAM, LPARAM) {
    CString code;
    m_comboUnit.GetSelectedCode(code);
    m_pCtrl->OnUnitSelected(code);
    return kHandled;
}

LRESULT CControlPanelDlg::OnEditKillFocus(WPARAM, LPARAM) {
    m_pCtrl->SetMoveTime(static_cast<SHORT>(std::atoi(MoveTimeText())));
    return kHandled;
}
