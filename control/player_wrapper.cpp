#include "control/player_wrapper.h"

namespace kavo::control {

BOOL PlayerWrapper::Create(REFCLSID clsid, CWnd* parent, UINT id) {
    return CreateControl(clsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

IDispatch* PlayerWrapper::dispatchForTests() {
    IUnknown* control = GetControlUnknown();
    IDispatch* dispatch = nullptr;
    if (control &&
        SUCCEEDED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        dispatch->Release();
    return dispatch;
}

} // namespace kavo::control
