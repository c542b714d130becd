// The calls common to every GDI object: deletion, description and type.

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

#if __has_include("platform/gdi/text/font.h")
#include "platform/gdi/text/font.h"
// Set only when the font header is present; without it, fonts fall through to describe() in
// GetObject.
#define KAVO_GDI_HAS_FONTS 1
#endif

using kavo::gdi::GdiObject;
using kavo::gdi::ObjectKind;

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = kavo::gdi::lookupObject(handle);
    // A context is refused here so that it is not destroyed behind DeleteDC's back.
    if (!object || object->kind() == ObjectKind::DC)
        return FALSE;
    if (object->isStock())
        return TRUE; // stock objects stay; deleting one is harmless
    if (object->isSelected())
        return FALSE; // still selected into a DC
    // The returned unique_ptr is dropped at once, which destroys the object; its handle is then no
    // longer found by lookups.
    kavo::gdi::unregisterObject(handle);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    GdiObject* object = kavo::gdi::lookupObject(handle);
    // The size is checked here, so describe() and copyFontObject() are not handed a negative one.
    if (!object || object->kind() == ObjectKind::DC || size < 0)
        return 0;
#ifdef KAVO_GDI_HAS_FONTS
    if (object->kind() == ObjectKind::Font)
        return kavo::gdi::copyFontObject(handle, size, buffer);
#endif
    return object->describe(size, buffer);
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
    return GetObject(handle, size, buffer);
}

// Maps the internal kind to Windows' number; the two enumerations are ordered differently, so a
// cast would not do.
DWORD GetObjectType(HGDIOBJ handle) {
    GdiObject* object = kavo::gdi::lookupObject(handle);
    if (!object)
        return 0;
    switch (object->kind()) {
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Palette:
        return OBJ_PAL;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::DC:
        // The kind has just been checked, which makes the downcast valid. Any context type other
        // than Memory reports OBJ_DC.
        return static_cast<kavo::gdi::DeviceContext*>(object)->type ==
                       kavo::gdi::DeviceContext::Type::Memory
                   ? OBJ_MEMDC
                   : OBJ_DC;
    }
    // Reached only if a kind has no case above, so a new ObjectKind needs one.
    return 0;
}
