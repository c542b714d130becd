/*
 * Ties GDI handles to their wrapper objects through a map that finds the wrapper again from the
 * bare handle. Attach enters a wrapper as the permanent one and Detach removes it; deletion and
 * the destructor both go through Detach, so handle and map entry go together.
 */
#include "platform/afx/gdi_object.h"
#include "platform/afx/handle_map.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace kavo::afx {

namespace {
HandleMap<HGDIOBJ, CGdiObject>& gdiMap() {
    // One map per thread: a wrapper attached on one thread is not found from another.
    static thread_local HandleMap<HGDIOBJ, CGdiObject> map;
    return map;
}
} // namespace

CGdiObject* permanentGdiObject(HGDIOBJ h) {
    return gdiMap().permanent(h);
}
CGdiObject* temporaryGdiObject(HGDIOBJ h) {
    return gdiMap().temporary(h);
}
CGdiObject* addTemporaryGdiObject(HGDIOBJ h, std::unique_ptr<CGdiObject> object) {
    return gdiMap().addTemporary(h, std::move(object));
}
void releaseTemporaryGdiObjects() {
    gdiMap().releaseTemporaries();
}

} // namespace kavo::afx

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    return kavo::afx::gdiWrapper<CGdiObject>(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (m_hObject || !hObject)
        return FALSE;
    m_hObject = hObject;
    kavo::afx::gdiMap().attach(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h)
        kavo::afx::gdiMap().detach(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detach comes first, so the map has dropped the handle before GDI frees it and may give the
    // same value to a new object.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const {
    return UINT(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    return Attach(::GetStockObject(nIndex));
}
