#include "platform/gdi/dc.h"

#include <algorithm>

namespace kavo::gdi {

HDC createSurfaceDC(Surface& surface, POINT origin, RECT clip, HWND window)
{
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Type::Window);
    dc->surface = &surface;
    dc->origin = origin;
    dc->clip = {std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
                std::min<LONG>(clip.right, surface.width()),
                std::min<LONG>(clip.bottom, surface.height())};
    dc->window = window;
    return static_cast<HDC>(registerObject(std::move(dc)));
}

DeviceContext* lookupDC(HDC hdc) { return lookup<DeviceContext>(hdc); }

} // namespace kavo::gdi
