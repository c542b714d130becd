#pragma once
// COlePropertyPage: a property page of a control, a dialog on a template of its module with
// a caption from a string resource. The page is a COM object of its own (created by its
// class factory, DECLARE_OLECREATE_EX); it lives until its last reference goes. Whoever
// shows the page creates its window (Create) and shows it: the template is a hidden child.
// A living page keeps its module loaded.

#include "platform/afx/afx_string.h"
#include "platform/afx/dialog.h"
#include "platform/afx/module_state.h"
#include "platform/afx/property_frame.h"
#include "platform/kernel/templates.h"
#include "platform/ole/object_factory.h"
#include "platform/ole/unknown.h"
#include "platform/win32.h"

#include <optional>

class COlePropertyPage : public CDialog {
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    COlePropertyPage(UINT idDlg, UINT idCaption);
    ~COlePropertyPage() override;

    IUnknown* GetControllingUnknown() { return &m_unknown; }
    ULONG ExternalAddRef() { return ++m_dwRef; }
    ULONG ExternalRelease();

    UINT GetTemplateID() const { return m_idDlg; }
    // The caption string of the page's module (empty when the module lacks it).
    CString GetCaption() const;
    // The page's dialog template as its module holds it.
    std::optional<kavo::kernel::DialogTemplate> LoadTemplate() const;
    // Creates the page's window on its template as a child of `pParentWnd`, in the page's
    // module; FALSE when the template cannot be made into a window. The window is destroyed
    // with the page.
    BOOL Create(CWnd* pParentWnd);

    // The module state the page was made in.
    AFX_MODULE_STATE* m_pModuleState;

protected:
    // The page edits no property of its own by default.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The page's COM identity; the property frame finds the page through it.
    class Unknown final : public kavo::afx::IPropertyPageObject {
    public:
        explicit Unknown(COlePropertyPage& page) : m_page(page) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return m_page.ExternalAddRef(); }
        ULONG Release() override { return m_page.ExternalRelease(); }
        COlePropertyPage* page() override { return &m_page; }

    private:
        COlePropertyPage& m_page;
    };

    kavo::ole::ModuleReference m_moduleLock;
    UINT m_idDlg;
    UINT m_idCaption;
    ULONG m_dwRef = 1;
    Unknown m_unknown{*this};
};

// Ends a page's data exchange; a page that edits no property has nothing to hand on.
void DDP_PostProcessing(CDataExchange* pDX);
