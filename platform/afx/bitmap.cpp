/*
 * Gives a CBitmap its handle: the loading and creating methods call the system function and pass
 * the new handle to Attach, whose answer they return.
 */
#include "platform/afx/bitmap.h"
#include "platform/afx/dc.h"
#include "platform/afx/load_image.h"
#include "platform/afx/module_state.h"

IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return kavo::afx::gdiWrapper<CBitmap>(hBitmap);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmapA(module, lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    // MAKEINTRESOURCE packs the number into a pointer value, so the string overload serves named
    // and numbered resources alike.
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    // The result is the number of bytes stored, 0 on failure.
    return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap);
}
