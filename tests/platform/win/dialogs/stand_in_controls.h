#pragma once
// Push buttons and static texts for the dialog tests, registered under "Button" and "Static"
// only while the platform has no standard controls of its own; the real ones are used once
// they exist. They draw the classic look, click with the left button and answer
// WM_GETDLGCODE as Windows' buttons do.

namespace kavo::test {

void ensureStandardControls();

} // namespace kavo::test
