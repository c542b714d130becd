#pragma once
// Stock objects: created on first use, marked stock (never deleted) and shared by all.

#include "platform/gdi/object.h"

namespace kavo::gdi {

// The stock object of a GetStockObject index, or nullptr for an index that has none.
HGDIOBJ stockObject(int index);

// Lets another part of GDI provide a stock object that is not made here. The object is
// marked stock and owned by the table from then on; a second registration of an index is
// refused (the object is dropped) and the first one stays. (The stock fonts are made from
// the text layer's default GUI font on first use.)
void registerStockObject(int index, std::unique_ptr<GdiObject> object);

// The 1 × 1 monochrome bitmap that every new memory DC holds.
HGDIOBJ defaultBitmap();

} // namespace kavo::gdi
