#pragma once
// What the processor offers the vector paths of platform/gdi, checked once. x86-64 only.

#if defined(__x86_64__)
namespace kavo::gdi {

bool hasSsse3();
bool hasAvx2();

} // namespace kavo::gdi
#endif
