#pragma once
// CGdiObject: the wrapper of a GDI object handle (bitmap, brush, pen, font, palette). The
// wrapper owns the object it holds: its destructor deletes it (stock objects are left
// alone by GDI). Attach binds a handle, Detach lets it go without deleting it.
//
// FromHandle gives the permanent wrapper of a handle when one of the wanted class exists,
// else a temporary one that does not delete the object (see handle_map.h for how long it
// lives). User-interface thread only.

#include "platform/afx/object.h"
#include "platform/win32.h"

#include <memory>

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the object and empties the wrapper; FALSE when it was empty.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);

    // For the handle map: forgets the handle of a temporary wrapper before it is freed.
    void releaseTemporaryHandle() { m_hObject = nullptr; }
};

namespace kavo::afx {

CGdiObject* permanentGdiObject(HGDIOBJ h);
CGdiObject* temporaryGdiObject(HGDIOBJ h);
CGdiObject* addTemporaryGdiObject(HGDIOBJ h, std::unique_ptr<CGdiObject> object);
void releaseTemporaryGdiObjects();

// The wrapper of class T for `h`: the permanent one when it is a T, else a temporary T.
template <class T> T* gdiWrapper(HGDIOBJ h) {
    if (!h)
        return nullptr;
    if (auto* object = dynamic_cast<T*>(permanentGdiObject(h)))
        return object;
    if (auto* object = dynamic_cast<T*>(temporaryGdiObject(h)))
        return object;
    auto object = std::make_unique<T>();
    object->m_hObject = h;
    return static_cast<T*>(addTemporaryGdiObject(h, std::move(object)));
}

} // namespace kavo::afx
