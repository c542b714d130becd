/*
 * Answers type library queries from a parsed interface description shared with whoever else holds
 * it. Types use one index range, interfaces first and classes after them, and the lookups by index
 * and by GUID both follow it. A type information object handed out keeps a reference to its
 * library, so the description and the module behind it stay until the last such object is
 * released.
 */
#include "platform/ole/type_library.h"

#include "platform/ole/type_info.h"

#include <cstring>
#include <dlfcn.h>
#include <strings.h>

namespace kavo::ole {

namespace {

void setText(BSTR* out, const std::string& text) {
    if (out)
        *out = bstrFromAnsi(text);
}

UINT typeCount(const InterfaceDescription& d) {
    return UINT(d.interfaces.size() + d.classes.size());
}

} // namespace

TypeLibrary::TypeLibrary(std::shared_ptr<const InterfaceDescription> description,
                         void* moduleHandle)
    : m_description(std::move(description)), m_moduleHandle(moduleHandle) {}

TypeLibrary::~TypeLibrary() {
    // As a member the description would be destroyed after this body, so it is reset by hand to go
    // before dlclose can unmap the module.
    m_description.reset();
    if (m_moduleHandle)
        dlclose(m_moduleHandle);
}

UINT TypeLibrary::GetTypeInfoCount() {
    return typeCount(*m_description);
}

// TypeInfo keeps only a plain reference to the description, so it also gets a counted pointer to
// this library, which keeps the description alive.
HRESULT TypeLibrary::GetTypeInfo(UINT index, ITypeInfo** info) {
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (index >= GetTypeInfoCount())
        return TYPE_E_ELEMENTNOTFOUND;
    *info = new TypeInfo(ComPtr<ITypeLib>::retain(this), *m_description, index);
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoType(UINT index, TYPEKIND* kind) {
    if (!kind)
        return E_INVALIDARG;
    if (index >= GetTypeInfoCount())
        return TYPE_E_ELEMENTNOTFOUND;
    *kind = index < m_description->interfaces.size() ? TKIND_DISPATCH : TKIND_COCLASS;
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) {
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    const auto& d = *m_description;
    // With two interfaces and one class, index 2 is past the interfaces and reads classes[0]; the
    // same index then goes to GetTypeInfo.
    for (UINT i = 0; i < typeCount(d); ++i) {
        const GUID& g = i < d.interfaces.size() ? d.interfaces[i].iid
                                                : d.classes[i - d.interfaces.size()].clsid;
        if (g == guid)
            return GetTypeInfo(i, info);
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

// The caller must give the structure back through ReleaseTLibAttr, which deletes it.
HRESULT TypeLibrary::GetLibAttr(TLIBATTR** attr) {
    if (!attr)
        return E_INVALIDARG;
    *attr = new TLIBATTR{m_description->libId,        0, SYS_WIN32, m_description->majorVersion,
                         m_description->minorVersion, 0};
    return S_OK;
}

HRESULT TypeLibrary::GetTypeComp(ITypeComp** comp) {
    if (comp)
        *comp = nullptr;
    return E_NOTIMPL;
}

// Index -1 stands for the library itself. An index out of range fails with the help outputs
// already cleared but name and doc untouched.
HRESULT TypeLibrary::GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext,
                                      BSTR* helpFile) {
    const auto& d = *m_description;
    if (helpContext)
        *helpContext = 0;
    if (helpFile)
        *helpFile = nullptr;
    if (index == -1) {
        setText(name, d.library);
        setText(doc, d.help);
        return S_OK;
    }
    if (index < 0 || UINT(index) >= typeCount(d))
        return TYPE_E_ELEMENTNOTFOUND;
    bool isInterface = UINT(index) < d.interfaces.size();
    setText(name,
            isInterface ? d.interfaces[index].name : d.classes[index - d.interfaces.size()].name);
    setText(doc,
            isInterface ? d.interfaces[index].help : d.classes[index - d.interfaces.size()].help);
    return S_OK;
}

// Compares without regard to case with interface, member and class names. An unknown name still
// returns S_OK, with *found set to FALSE.
HRESULT TypeLibrary::IsName(LPOLESTR name, ULONG, BOOL* found) {
    if (!name || !found)
        return E_INVALIDARG;
    std::string n = oleToAnsi(name);
    *found = FALSE;
    for (const auto& i : m_description->interfaces) {
        if (strcasecmp(i.name.c_str(), n.c_str()) == 0)
            *found = TRUE;
        for (const auto& m : i.members)
            if (strcasecmp(m.name.c_str(), n.c_str()) == 0)
                *found = TRUE;
    }
    for (const auto& c : m_description->classes)
        if (strcasecmp(c.name.c_str(), n.c_str()) == 0)
            *found = TRUE;
    return S_OK;
}

HRESULT TypeLibrary::FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT* found) {
    if (found)
        *found = 0;
    return E_NOTIMPL;
}

void TypeLibrary::ReleaseTLibAttr(TLIBATTR* attr) {
    delete attr;
}

} // namespace kavo::ole
