/*
 * Writes time-stamped lines to the chosen stream and turns VARIANT values into the text those
 * lines show. Without an open stream, line() does nothing, so callers need not check.
 */
#include "host/trace.h"

#include "host/js_text.h"
#include "platform/base/clock.h"
#include "platform/ole/variant.h"

namespace kavo::host {

Trace::~Trace() {
    // Standard output is used but not owned, so it stays open.
    if (m_owned && m_file)
        std::fclose(m_file);
}

bool Trace::open(const std::string& path) {
    if (path == "-") {
        m_file = stdout;
        return true;
    }
    m_file = std::fopen(path.c_str(), "w");
    m_owned = m_file != nullptr;
    return m_file != nullptr;
}

void Trace::line(const std::string& text) {
    if (!m_file)
        return;
    std::int64_t ms = currentClock().now();
    // A clock at 12005 ms prints as "12.005"; the padding keeps the fraction at three digits.
    std::fprintf(m_file, "%lld.%03lld %s\n", static_cast<long long>(ms / 1000),
                 static_cast<long long>(ms % 1000), text.c_str());
    // Flushed line by line, so that an abrupt end keeps what was traced before it.
    std::fflush(m_file);
}

std::string formatVariant(const VARIANT& value) {
    ole::Variant v;
    // Follows a by-reference variant to its value, so the switch sees plain types only.
    VariantCopyInd(v.ptr(), &value);
    const VARIANT& x = v.get();
    switch (x.vt) {
    case VT_EMPTY:
        return "undefined";
    case VT_NULL:
        return "null";
    case VT_BOOL:
        return x.boolVal ? "true" : "false";
    case VT_BSTR:
        return jsQuoted(utf16ToUtf8(ole::bstrView(x.bstrVal)));
    case VT_DISPATCH:
        return x.pdispVal ? "[object]" : "null";
    case VT_UNKNOWN:
        return "[object]";
    // Automation passes an omitted optional argument as VT_ERROR, which script would see as
    // undefined.
    case VT_ERROR:
        return "undefined";
    default:
        break;
    }
    // The remaining types are tried as a double, on a copy; what does not convert shows as
    // undefined.
    ole::Variant number(x);
    if (number.changeType(VT_R8))
        return jsNumber(number.get().dblVal);
    return "undefined";
}

} // namespace kavo::host
