#pragma once
// The description of one dispatch member (method, property or event) as the interface
// compiler writes it from an interface description: identifier, name and Automation
// signature. Structural, so that it can be a template argument: a dispatch table checks the
// C++ member function against it when it is compiled.

#include "platform/ole/automation.h"

namespace kavo::ole {

constexpr int kMaxDispatchParams = 16;
constexpr int kMaxMemberName = 64;

enum class MemberKind : BYTE { Method, Property, Event };

struct Signature {
    VARTYPE result = VT_EMPTY; // VT_EMPTY: no result
    int count = 0;
    VARTYPE params[kMaxDispatchParams] = {};
};

struct Member {
    DISPID id;
    char name[kMaxMemberName];
    MemberKind kind;
    Signature signature;
    bool readOnly = false; // a property that answers get only

    constexpr operator DISPID() const { return id; }
};

} // namespace kavo::ole
