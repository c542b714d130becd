/*
 * Hosts a player control in a child window and turns its dispatch members into typed calls. Each
 * helper passes InvokeHelper a kind of access, a result type and a parameter list that must
 * describe the values after it. The derived players supply the DISPIDs.
 */
#include "control/player_wrapper.h"

#include "platform/ole/dispatch_driver.h"

namespace kavo::control {

namespace {

// InvokeHelper reads its variable arguments by these type strings, so kDouble must go with a
// double and kLong with a LONG.
constexpr BYTE kNone[] = VTS_NONE;
constexpr BYTE kText[] = VTS_BSTR;
constexpr BYTE kLong[] = VTS_I4;
constexpr BYTE kBool[] = VTS_BOOL;
constexpr BYTE kDouble[] = VTS_R8;

} // namespace

BOOL PlayerWrapper::Create(REFCLSID clsid, CWnd* parent, UINT id) {
    return CreateControl(clsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

void PlayerWrapper::callMethod(DISPID id) {
    InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}

LONG PlayerWrapper::getLong(DISPID id) {
    LONG value = 0;
    InvokeHelper(id, DISPATCH_PROPERTYGET, VT_I4, &value, kNone);
    return value;
}

double PlayerWrapper::getDouble(DISPID id) {
    double value = 0;
    InvokeHelper(id, DISPATCH_PROPERTYGET, VT_R8, &value, kNone);
    return value;
}

BOOL PlayerWrapper::getBool(DISPID id) {
    BOOL value = FALSE;
    // VT_BOOL pairs with a four-byte BOOL here, not with a VARIANT_BOOL.
    InvokeHelper(id, DISPATCH_PROPERTYGET, VT_BOOL, &value, kNone);
    return value;
}

void PlayerWrapper::putLong(DISPID id, LONG value) {
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, value);
}

void PlayerWrapper::putBool(DISPID id, BOOL value) {
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kBool, value);
}

void PlayerWrapper::putDouble(DISPID id, double value) {
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kDouble, value);
}

void PlayerWrapper::putText(DISPID id, const char* text) {
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kText, text);
}

} // namespace kavo::control
