#pragma once
// The "msctls_progress32" window class. Range, position and colours live in ProgressModel;
// this class answers the PBM_ messages and paints the bar: one continuous band with
// PBS_SMOOTH, else blocks, left to right over the background colour.

#include "platform/controls/progress_model.h"
#include "platform/win32.h"

namespace kavo::controls {

class Progress {
public:
    Progress(HWND hwnd, const CREATESTRUCT& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT changed(LRESULT result);
    void paint(HDC hdc);

    HWND m_hwnd;
    ProgressModel m_model;
};

} // namespace kavo::controls
