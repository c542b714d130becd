#pragma once
// Property exchange: a control's persistent properties are exchanged by name with a store,
// in one function (DoPropExchange) that serves both directions. Loading takes each value
// from the store, or its default when the store lacks it; saving writes each value into the
// store. The persistence version is exchanged first; a control stores it as
// MAKELONG(minor, major).

#include "platform/afx/afx_string.h"
#include "platform/base/types.h"

#include <map>
#include <string>
#include <variant>

class CPropExchange {
public:
    using Value = std::variant<long, std::string>;
    using Store = std::map<std::string, Value>;

    // Works on `store`, which must outlive the exchange.
    CPropExchange(Store& store, BOOL bLoading) : m_store(store), m_bLoading(bLoading) {}

    BOOL IsLoading() const { return m_bLoading; }
    // The version loaded by ExchangeVersion (the default until then).
    DWORD GetVersion() const { return m_dwVersion; }
    // Exchanges the persistence version: loading reads it (dwVersionDefault when the store
    // has none), saving writes dwVersionDefault.
    BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert);

    // The exchange of one value by name; TRUE when it took place.
    BOOL exchange(LPCSTR name, long& value, long defaultValue);
    BOOL exchange(LPCSTR name, std::string& value, const std::string& defaultValue);

private:
    Store& m_store;
    BOOL m_bLoading;
    DWORD m_dwVersion = 0;
};

BOOL PX_Short(CPropExchange* pPX, LPCSTR pszPropName, SHORT& sValue, SHORT sDefault = 0);
BOOL PX_Long(CPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault = 0);
BOOL PX_Bool(CPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue, BOOL bDefault = FALSE);
BOOL PX_String(CPropExchange* pPX, LPCSTR pszPropName, CString& strValue, LPCSTR lpszDefault = "");
