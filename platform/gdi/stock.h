#pragma once
// Stock objects: created on first use, marked stock (never deleted) and shared by all.

#include "platform/gdi/object.h"

namespace kavo::gdi {

// The stock object of a GetStockObject index, or nullptr for an index that has none.
HGDIOBJ stockObject(int index);

// Lets another part of GDI (the fonts) provide the stock objects of its kind. The object is
// marked stock and owned by the table from then on; a second registration of an index is
// refused (the object is dropped) and the first one stays.
void registerStockObject(int index, std::unique_ptr<GdiObject> object);

// The 1 × 1 monochrome bitmap that every new memory DC holds.
HGDIOBJ defaultBitmap();

} // namespace kavo::gdi
