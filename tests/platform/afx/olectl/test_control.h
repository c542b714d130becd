/*
 * Declares a control whose public methods are the targets of its dispatch map, beside its property
 * page and module object. The maps declared here are filled in by the macros in the source file,
 * so a new method reaches scripts only with an entry there. Caption, colour, level, player and
 * page belong to one control, while the count of starts belongs to the module.
 */
#pragma once
// A small control module for the tests of the control classes: one control with a caption,
// a colour and a hosted media player, its module object, its factory and the four exports.

#include "platform/afx.h"

#include "test_control_interface.h"

#include <memory>

namespace TestLib = kavo::idl::KavoTestCtlLib;

class CTestCtlApp : public COleControlModule {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    // ExitInstance does not reset it, so it keeps counting if the same object is started again.
    LONG m_nStarts = 0;
};

class CTestPropPage : public COlePropertyPage {
    DECLARE_DYNAMIC(CTestPropPage)
    DECLARE_OLECREATE_EX(CTestPropPage)
public:
    CTestPropPage();
};

class CTestCtl : public COleControl {
    DECLARE_DYNAMIC(CTestCtl)
    DECLARE_OLECREATE_EX(CTestCtl)
    DECLARE_OLETYPELIB(CTestCtl)
    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
    DECLARE_EVENT_MAP()

public:
    CTestCtl();
    ~CTestCtl() override;

    BOOL SetCaption(const char* caption);
    BSTR GetCaption();
    double Add(double a, LONG b);
    LONG Ping(SHORT depth);
    BOOL SetColor(LONG color);
    BOOL OpenPlayer(const char* url);
    double GetPlayerPosition();
    LONG CreateMissing();
    BOOL Negate(BOOL value);
    BSTR DescribePage();
    BOOL ShowPage();
    LONG ModuleStarts();
    LONG ShowProperties();
    LONG HostAnyPlayer();
    LONG GetLevel() { return m_nLevel; }
    // Only stores the number: no redraw, no event, and DoPropExchange does not save it.
    void SetLevel(LONG level) { m_nLevel = level; }
    // Not in the description: its types come from C++.
    double Area(LONG width, LONG height) { return double(width) * height; }
    BSTR GetPlayerUiMode();
    LONG Warn(const char* text);
    BSTR ResetState();

    HRESULT GetClassID(LPCLSID pClsid) override;
    DWORD GetMiscStatus() override;
    void DoPropExchange(CPropExchange* pPX) override;
    UINT GetUserTypeNameID() override;
    LPCLSID GetPropPageIDs(ULONG& cPropPages) override;

protected:
    void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    BEGIN_INTERFACE_PART(ObjectSafety, IObjectSafety)
    HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
    HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;
    END_INTERFACE_PART(ObjectSafety)

private:
    CString m_strCaption;
    // The colour of the frame in OnDraw.
    COLORREF m_color = RGB(40, 90, 160);
    LONG m_nLevel = 0;
    BOOL m_bCreated = FALSE;
    // Null until OpenPlayer or HostAnyPlayer succeeds, and again after OnDestroy.
    std::unique_ptr<CWnd> m_player;
    // The page is a reference-counted COM object, so its owner releases it instead of deleting it.
    struct ReleasePage {
        void operator()(CTestPropPage* page) const { page->ExternalRelease(); }
    };
    std::unique_ptr<CTestPropPage, ReleasePage> m_page;
};
