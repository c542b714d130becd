#pragma once
// The property frame: a control's property pages shown modally, as a container shows them
// when the user asks for the control's properties. The frame is a dialog titled with the
// page's caption, with the page inside and OK and Cancel below; it runs the platform's
// modal loop and returns when either button (or Esc) ends it. Only pages made by the class
// library (COlePropertyPage) can be shown; the first page is shown.

#include "platform/ole/guid.h"
#include "platform/ole/unknown.h"
#include "platform/win32.h"

class COlePropertyPage;

namespace kavo::afx {

// What the frame asks of a page object: the class library page behind it.
struct IPropertyPageObject : IUnknown {
    static constexpr IID kIid = ole::guid("{0C4E7A12-6B3D-4F58-9E21-A7D5C3B8F604}");
    virtual COlePropertyPage* page() = 0;

protected:
    ~IPropertyPageObject() = default;
};

} // namespace kavo::afx

// Creates each page by class identifier and shows the first one modally over hwndOwner.
// S_OK when the frame was shown and closed; what creation answered when a page cannot be
// made; E_NOINTERFACE for a page that is not the class library's; E_FAIL when the frame
// cannot be shown. The objects whose properties the pages edit are not used: the pages of
// this class library edit none.
HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption,
                               ULONG cObjects, IUnknown** ppUnk, ULONG cPages, LPCLSID pPageClsID,
                               LCID lcid, DWORD dwReserved, LPVOID pvReserved);
