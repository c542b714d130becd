#pragma once
// The table of GDI objects behind HGDIOBJ and HDC handles. A handle is the address of its
// object, handed out only while the object is registered, so a stale or foreign handle is
// refused by lookup() instead of being dereferenced.
//
// Ownership: the table owns every registered object; unregister() hands it back to the
// caller. Threading: all calls may be made from any thread (the table is locked), but
// drawing with an object belongs to the user-interface thread.

#include "platform/base/types.h"

#include <memory>

namespace kavo::gdi {

enum class ObjectKind { Bitmap, Brush, Pen, Font, Palette, Region, DC };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return m_kind; }
    // Stock objects are never deleted.
    bool isStock() const { return m_stock; }
    void markStock() { m_stock = true; }

    // How many device contexts have the object selected. A selected object is not deleted.
    bool isSelected() const { return m_selections > 0; }
    void addSelection() { ++m_selections; }
    void removeSelection() { m_selections > 0 ? --m_selections : 0; }

    // GetObject for this kind: copies at most `size` bytes of the object's description into
    // `buffer` (or, with no buffer, answers the size needed) and returns the bytes written.
    // Kinds that describe themselves override it; the default describes nothing.
    virtual int describe(int size, void* buffer) const { return 0; }

private:
    ObjectKind m_kind;
    bool m_stock = false;
    int m_selections = 0;
};

HGDIOBJ registerObject(std::unique_ptr<GdiObject> object);
GdiObject* lookupObject(HGDIOBJ handle);
std::unique_ptr<GdiObject> unregisterObject(HGDIOBJ handle);

// The object behind `handle` when it is of type T (matched by T::Kind), else nullptr.
template <typename T> T* lookup(HGDIOBJ handle) {
    GdiObject* object = lookupObject(handle);
    return object && object->kind() == T::Kind ? static_cast<T*>(object) : nullptr;
}

} // namespace kavo::gdi
