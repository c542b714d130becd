// Dialogs of the class library: modal ones from the program's resources closed by Enter and
// Esc, members bound to their items by DDX_Control, a modeless child dialog, message boxes,
// and a dialog showing every standard control.
#include "platform/afx.h"
#include "platform/base/codepage.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kModalTemplate = 100;
constexpr UINT kChildTemplate = 101;
constexpr UINT kControlsTemplate = 102;
constexpr int kEditId = 110;
constexpr int kComboId = 111;

// Keeps a record of which handlers ran and what the controls held at OnOK. The tests read it after
// DoModal, when the windows are gone and the controls can no longer be asked.
class ModalDialog : public CDialog {
public:
    ModalDialog() : CDialog(kModalTemplate) {}

    CEdit m_edit;
    CComboBox m_combo;
    bool initialised = false;
    bool okRan = false;
    bool cancelRan = false;
    bool itemsSubclassed = false;
    std::string textAtOk;
    std::string comboAtOk;

protected:
    // Attaches each member to the item window the template has already created. The members own no
    // window before this runs, and it runs again for each DoModal.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kEditId, m_edit);
        DDX_Control(pDX, kComboId, m_combo);
    }
    BOOL OnInitDialog() override {
        // The base call comes first because it runs the data exchange. Until then m_edit and
        // m_combo have no window, and the calls below would have nothing to act on.
        CDialog::OnInitDialog();
        initialised = true;
        m_edit.SetWindowText("42");
        m_combo.AddString("one");
        m_combo.AddString("two");
        m_combo.SetCurSel(1);
        // Two signs of a bound member: the edit's window procedure is now the library's, and the
        // combo's handle leads back to the member object itself rather than to a temporary
        // wrapper.
        auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(m_edit.m_hWnd, GWL_WNDPROC));
        itemsSubclassed = proc == &CWnd::AfxWndProc &&
                          CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kComboId)) == &m_combo;
        // TRUE leaves the initial focus to the dialog manager.
        return TRUE;
    }
    void OnOK() override {
        okRan = true;
        // The texts are copied before the base call, which ends the dialog. With entry 1 selected
        // in OnInitDialog, comboAtOk becomes "two".
        CString text;
        m_edit.GetWindowText(text);
        textAtOk = text;
        CString item;
        m_combo.GetLBText(m_combo.GetCurSel(), item);
        comboAtOk = item;
        CDialog::OnOK();
    }
    void OnCancel() override {
        cancelRan = true;
        CDialog::OnCancel();
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Declared before `controls` because members are initialised in order: the classes have to be
    // registered on the new desktop, not ahead of it.
    kavo::test::Desktop desktop{640, 480};
    // The reset desktop forgets the standard control classes; register them again.
    bool controls = (InitCommonControls(), true);
};

TEST_F(DialogTest, EnterEndsTheModalDialogThroughOnOK) {
    ModalDialog dialog;
    // Set up before DoModal, which does not return until the dialog ends; the key has to arrive
    // from inside its modal loop.
    desktop.whenIdle([&] { desktop.key(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.initialised);
    EXPECT_TRUE(dialog.itemsSubclassed);
    EXPECT_TRUE(dialog.okRan);
    EXPECT_FALSE(dialog.cancelRan);
    EXPECT_EQ(dialog.textAtOk, "42");
    EXPECT_EQ(dialog.comboAtOk, "two");
    // The windows are gone and the objects are free again.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_combo.m_hWnd, nullptr);

    ASSERT_EQ(desktop.modalEvents().size(), 1u);
    EXPECT_EQ(desktop.modalEvents()[0].kind, kavo::win::ModalEvent::Kind::Dialog);
    EXPECT_EQ(desktop.modalEvents()[0].resourceId, int(kModalTemplate));
    EXPECT_EQ(desktop.modalEvents()[0].caption, "Modal");
}

TEST_F(DialogTest, EscEndsTheModalDialogThroughOnCancel) {
    ModalDialog dialog;
    desktop.whenIdle([&] { desktop.key(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.cancelRan);
    EXPECT_FALSE(dialog.okRan);

    // The same object runs again, binding its members anew.
    ModalDialog* again = &dialog;
    again->okRan = false;
    desktop.whenIdle([&] { desktop.key(VK_RETURN); });
    // Only okRan was reset, so cancelRan still holds TRUE from the first run and says nothing
    // about this one.
    EXPECT_EQ(again->DoModal(), IDOK);
    EXPECT_TRUE(again->okRan);
}

TEST_F(DialogTest, MissingTemplateFailsTheModalDialog) {
    CDialog dialog(999);
    // Failure is -1, which no button result such as IDOK or IDCANCEL can be mistaken for.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

class ChildPanel : public CDialog {
public:
    ChildPanel() : CDialog(kChildTemplate) {}
    int clicks = 0;
    bool initialised = false;

protected:
    BOOL OnInitDialog() override {
        initialised = true;
        return CDialog::OnInitDialog();
    }
    afx_msg void OnGo() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChildPanel, CDialog)
ON_BN_CLICKED(120, OnGo)
END_MESSAGE_MAP()

TEST_F(DialogTest, ModelessChildDialogLivesInItsParent) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW)),
                              "host", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr, nullptr));
    // Declared after its host, so it is destroyed first if the test leaves early.
    ChildPanel panel;
    // Create returns as soon as the window exists instead of running a modal loop, and
    // OnInitDialog has already run by then.
    ASSERT_TRUE(panel.Create(kChildTemplate, &host));
    EXPECT_TRUE(panel.initialised);
    EXPECT_EQ(panel.GetParent(), &host);
    EXPECT_TRUE(panel.GetStyle() & WS_CHILD);
    // In the host's client coordinates: rows 200 to 300, the bottom third of the borderless 300
    // pixel host.
    panel.MoveWindow(0, 200, 400, 100);
    panel.ShowWindow(SW_SHOW);
    desktop.pump();

    CRect button;
    // GetWindowRect answers in screen coordinates, which is what the desktop's click takes.
    panel.GetDlgItem(120)->GetWindowRect(&button);
    desktop.click(button.CenterPoint());
    EXPECT_EQ(panel.clicks, 1);

    // Esc in the panel's edit leaves the panel alone (a child dialog is not ended by keys).
    panel.GetDlgItem(121)->SetFocus();
    desktop.key(VK_ESCAPE);
    EXPECT_TRUE(panel.IsWindowVisible());
    EXPECT_TRUE(IsWindow(panel.m_hWnd));

    // The handle is kept aside because destroying the host destroys the child too and clears
    // panel.m_hWnd, leaving nothing to pass to IsWindow.
    HWND hwnd = panel.m_hWnd;
    host.DestroyWindow();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(panel.m_hWnd, nullptr);
}

constexpr COLORREF kSkin = RGB(178, 180, 165);
constexpr COLORREF kEditBack = RGB(250, 240, 200);

// Colours itself through the reflected colour request.
class SkinEdit : public CEdit {
public:
    // A member, because the control paints with the returned handle after CtlColor has returned; a
    // local brush would be deleted by then.
    CBrush brush{kEditBack};

protected:
    // The background colour fills behind the characters and the brush fills the rest of the edit.
    // Both have to be the same colour, or the text would stand on a patch of its own.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT) {
        pDC->SetBkColor(kEditBack);
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SkinEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// Paints its own background and leaves edits to the base handling, which reflects the
// colour request to the edit's object, as a skinned panel does.
class SkinnedPanel : public CDialog {
public:
    SkinnedPanel() : CDialog(kChildTemplate) {}
    SkinEdit m_edit;
    int editRequests = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 121, m_edit); }
    // TRUE reports the background as erased, so the default erasing does not paint over the fill.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, kSkin);
        return TRUE;
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        // The hollow brush and transparent text let the panel's own fill show behind buttons and
        // static texts.
        if (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_STATIC) {
            pDC->SetBkMode(TRANSPARENT);
            return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        }
        if (nCtlColor == CTLCOLOR_EDIT)
            ++editRequests;
        // The base passes the request on to the edit's object and returns the brush that
        // SkinEdit::CtlColor chose. Returning a brush from here would bypass the edit.
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SkinnedPanel, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(DialogTest, SkinnedChildDialogPaintsItsBackgroundAndItsEditColoursItself) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW)),
                              "host", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr, nullptr));
    SkinnedPanel panel;
    ASSERT_TRUE(panel.Create(kChildTemplate, &host));
    panel.MoveWindow(0, 150, 400, 100);
    panel.ShowWindow(SW_SHOW);
    desktop.pump();

    CRect panelRect, editRect;
    panel.GetWindowRect(&panelRect);
    panel.m_edit.GetWindowRect(&editRect);
    EXPECT_EQ(desktop.color(panelRect.right - 5, panelRect.bottom - 5), kSkin);
    EXPECT_GT(panel.editRequests, 0);
    // Checks the whole path down to the pixels. The request count above only shows that the panel
    // was asked, not that the edit's brush was used.
    EXPECT_EQ(desktop.color(editRect.right - 6, editRect.CenterPoint().y), kEditBack);
    EXPECT_FALSE(desktop.savePng("afx_skinned_child_dialog").empty());
}

TEST_F(DialogTest, MessageBoxesAreRecordedWithTheirCaptions) {
    // Answers every box with IDOK, so the calls return without a user.
    desktop.setResponder([](const kavo::win::ModalEvent&) { return std::optional<INT_PTR>(IDOK); });
    EXPECT_EQ(AfxMessageBox("no application yet"), IDOK);
    {
        // The scope limits the application's life. While it exists its name is the caption of
        // AfxMessageBox; the first box comes before it and the owner's boxes after it.
        CWinApp app("Window Tests");
        EXPECT_EQ(AfxMessageBox("hello", MB_OK), IDOK);
        EXPECT_EQ(AfxMessageBox(400), IDOK);
        EXPECT_EQ(AfxMessageBox(999), 0); // no such string: nothing shown
    }
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    owner.MessageBox("from the window");
    owner.MessageBox("with a caption", "Mine");

    auto& events = desktop.modalEvents();
    // Six calls but five events, because the missing string 999 showed no box.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].caption, kavo::win::kDefaultMessageBoxCaption);
    EXPECT_EQ(events[0].text, "no application yet");
    EXPECT_EQ(events[1].caption, "Window Tests");
    EXPECT_EQ(events[1].text, "hello");
    EXPECT_EQ(events[2].caption, "Window Tests");
    EXPECT_EQ(events[2].text, "A prompt from the string table");
    EXPECT_EQ(events[3].caption, kavo::win::kDefaultMessageBoxCaption);
    EXPECT_EQ(events[3].owner, owner.m_hWnd);
    EXPECT_EQ(events[4].caption, "Mine");
    for (const auto& e : events)
        EXPECT_EQ(e.kind, kavo::win::ModalEvent::Kind::MessageBox);
}

constexpr COLORREF kOwnerDrawFace = RGB(40, 90, 170);
constexpr COLORREF kBarColour = RGB(63, 62, 58);
constexpr COLORREF kBarBack = RGB(191, 193, 172);

// Paints itself when its parent is asked to draw it. The label is fixed and does not come from the
// window's text.
class FaceButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        // A temporary wrapper around the control's device context: it is valid for this call only
        // and must not be kept.
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, kOwnerDrawFace);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(255, 255, 255));
        CRect r(dis->rcItem);
        dc->DrawText(CString("Drawn"), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

class ControlsDialog : public CDialog {
public:
    ControlsDialog() : CDialog(kControlsTemplate) {}
    CButton m_push;
    FaceButton m_face;
    CStatic m_static;
    CEdit m_edit;
    CComboBox m_combo;
    CSliderCtrl m_slider;
    CProgressCtrl m_progress;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 130, m_push);
        DDX_Control(pDX, 131, m_face);
        DDX_Control(pDX, 132, m_static);
        DDX_Control(pDX, 133, m_edit);
        DDX_Control(pDX, 134, m_combo);
        DDX_Control(pDX, 135, m_slider);
        DDX_Control(pDX, 136, m_progress);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_edit.SetWindowText("1234");
        // The end is exclusive: 1 to 3 selects "23" of "1234".
        m_edit.SetSel(1, 3);
        // Text is code page 949; the source is UTF-8.
        m_combo.AddString(kavo::utf8ToCp949("첫째 단원").c_str());
        m_combo.AddString(kavo::utf8ToCp949("둘째 단원").c_str());
        m_combo.SetCurSel(0);
        // Each range is set before its position, since a position is held within the range in
        // force.
        m_slider.SetRange(0, 100);
        m_slider.SetPageSize(10);
        m_slider.SetPos(60);
        m_progress.SetRange(0, 100);
        m_progress.SetPos(40);
        m_progress.SetBarColor(kBarColour);
        m_progress.SetBkColor(kBarBack);
        return TRUE;
    }
};

TEST_F(DialogTest, EveryControlShowsInADialog) {
    ControlsDialog dialog;
    ASSERT_TRUE(dialog.Create(kControlsTemplate));
    dialog.ShowWindow(SW_SHOW);
    desktop.pump();

    int start = -1, end = -1;
    dialog.m_edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(dialog.m_combo.GetCount(), 2);
    EXPECT_EQ(dialog.m_slider.GetPos(), 60);
    EXPECT_EQ(dialog.m_slider.GetPageSize(), 10);
    int lo = 0, hi = 0;
    dialog.m_slider.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    CRect thumb, channel;
    dialog.m_slider.GetThumbRect(&thumb);
    dialog.m_slider.GetChannelRect(&channel);
    EXPECT_GT(thumb.Width(), 0);
    EXPECT_GT(channel.Width(), thumb.Width());
    EXPECT_EQ(dialog.m_progress.GetPos(), 40);
    // The button type shares the style word with other flags, so it is masked out first. DrawItem
    // is called only for the owner-drawn type.
    EXPECT_EQ(dialog.m_face.GetButtonStyle() & BS_TYPEMASK, UINT(BS_OWNERDRAW));

    CRect face;
    dialog.m_face.GetWindowRect(&face);
    // Read near the corner, away from the centred label, so that the face colour is what is found.
    EXPECT_EQ(desktop.color(face.left + 3, face.top + 3), kOwnerDrawFace);
    CRect bar;
    dialog.m_progress.GetWindowRect(&bar);
    int mid = (bar.top + bar.bottom) / 2;
    // Position 40 of 0 to 100 fills about two fifths of the width. The samples lie at one fifth,
    // inside the bar, and at four fifths, on its background.
    EXPECT_EQ(desktop.color(bar.left + bar.Width() / 5, mid), kBarColour);
    EXPECT_EQ(desktop.color(bar.right - bar.Width() / 5, mid), kBarBack);

    EXPECT_FALSE(desktop.savePng("afx_controls_dialog").empty());
    // Destroyed while the bound members are alive; they are destructed before the CDialog base.
    dialog.DestroyWindow();
}

} // namespace

namespace {

TEST_F(DialogTest, ToolTipControlTakesTools) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                               nullptr));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    char name[64] = {};
    GetClassName(tip.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, TOOLTIPS_CLASS);
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(tip.AddTool(&owner, "1234"));
    EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 1);
    // Only replaces the text of the tool already registered for this window, so the count stays at
    // 1.
    tip.UpdateTipText("5678", &owner); // the same tool
    EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 1);
    // A tool is identified by its window and id together, so id 2 on the same owner is a second
    // tool.
    EXPECT_TRUE(tip.AddTool(&owner, "other", nullptr, 2));
    EXPECT_EQ(tip.SendMessage(TTM_GETTOOLCOUNT), 2);
}

} // namespace
