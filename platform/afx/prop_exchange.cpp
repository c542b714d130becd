/*
 * Carries out property exchange against a map from names to values. The PX_ functions convert each
 * property to one of the two stored kinds, long or string, and call the matching exchange
 * overload, which writes the value when saving and reads it, or the default, when loading.
 * ExchangeVersion takes the same path under a name of its own.
 */
#include "platform/afx/prop_exchange.h"

namespace {
constexpr char kVersionName[] = "_Version";

template <typename T> BOOL exchangeAs(CPropExchange* pPX, LPCSTR name, T& value, T defaultValue) {
    if (!pPX || !name)
        return FALSE;
    // The store has a single integer kind, so SHORT, BOOL and LONG properties all travel as long.
    long wide = value;
    if (!pPX->exchange(name, wide, defaultValue))
        return FALSE;
    value = static_cast<T>(wide);
    return TRUE;
}
} // namespace

BOOL CPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL) {
    long version = static_cast<long>(dwVersionDefault);
    if (!exchange(kVersionName, version, static_cast<long>(dwVersionDefault)))
        return FALSE;
    // When saving, `version` still holds the default, so both outputs receive dwVersionDefault.
    m_dwVersion = dwVersionLoaded = static_cast<DWORD>(version);
    return TRUE;
}

BOOL CPropExchange::exchange(LPCSTR name, long& value, long defaultValue) {
    if (!m_bLoading) {
        m_store[name] = value;
        return TRUE;
    }
    auto found = m_store.find(name);
    // An entry that holds a string makes get_if return null and so counts as missing.
    const long* stored = found == m_store.end() ? nullptr : std::get_if<long>(&found->second);
    value = stored ? *stored : defaultValue;
    return TRUE;
}

BOOL CPropExchange::exchange(LPCSTR name, std::string& value, const std::string& defaultValue) {
    if (!m_bLoading) {
        m_store[name] = value;
        return TRUE;
    }
    auto found = m_store.find(name);
    const std::string* stored =
        found == m_store.end() ? nullptr : std::get_if<std::string>(&found->second);
    value = stored ? *stored : defaultValue;
    return TRUE;
}

BOOL PX_Short(CPropExchange* pPX, LPCSTR pszPropName, SHORT& sValue, SHORT sDefault) {
    return exchangeAs(pPX, pszPropName, sValue, sDefault);
}

BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault) {
    return exchangeAs(pPX, pszPropName, lValue, lDefault);
}

BOOL PX_Bool(CPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue, BOOL bDefault) {
    if (!exchangeAs(pPX, pszPropName, bValue, bDefault))
        return FALSE;
    // This runs after the exchange: a stored 5 loads as 1, but saving has already written the
    // number unnormalised.
    bValue = bValue ? TRUE : FALSE;
    return TRUE;
}

BOOL PX_String(CPropExchange* pPX, LPCSTR pszPropName, CString& strValue, LPCSTR lpszDefault) {
    if (!pPX || !pszPropName)
        return FALSE;
    std::string text = static_cast<LPCSTR>(strValue);
    if (!pPX->exchange(pszPropName, text, lpszDefault ? lpszDefault : ""))
        return FALSE;
    strValue = text.c_str();
    return TRUE;
}
