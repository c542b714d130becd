/*
 * Answers ITypeInfo queries from a static description of interfaces and classes instead of a
 * compiled type library. One object stands for either an interface or a class, chosen by its index
 * at construction, and the methods branch on which of the two pointers is set. Member queries look
 * up the described members, and references to other types are interface indexes resolved through
 * the owning library. Descriptors are allocated for the caller, who gives them back through the
 * matching Release method.
 */
#include "platform/ole/type_info.h"

#include <strings.h>

namespace kavo::ole {

namespace {

// Lets callers pass null for a text they do not want; otherwise a new BSTR is stored, which the
// caller must free.
void setText(BSTR* out, const std::string& text) {
    if (out)
        *out = bstrFromAnsi(text);
}

// One allocation for a FUNCDESC and its parameter descriptions.
struct FuncDescBlock {
    // Must stay the first member: `ReleaseFuncDesc` turns the FUNCDESC pointer back into the
    // block.
    FUNCDESC desc;
    ELEMDESC params[kMaxDispatchParams];
};

} // namespace

// Indexes count the interfaces first, then the classes: with 3 interfaces, index 4 is the second
// class. The index must be below the sum of both counts. The pointers go into `description`
// itself, which must therefore outlive this object. `m_class` is chosen by testing `m_interface`,
// so `m_interface` has to be declared first in the class.
TypeInfo::TypeInfo(ComPtr<ITypeLib> library, const InterfaceDescription& description, UINT index)
    : m_library(std::move(library)), m_description(description), m_index(index),
      m_interface(index < description.interfaces.size() ? &description.interfaces[index] : nullptr),
      m_class(m_interface ? nullptr : &description.classes[index - description.interfaces.size()]) {
}

// Null for an unknown id and for any id on a class, since only interfaces have members here.
const DescribedMember* TypeInfo::member(MEMBERID id) const {
    if (m_interface)
        for (const auto& m : m_interface->members)
            if (m.id == id)
                return &m;
    return nullptr;
}

// The order matters: the position in this list is the index that the ImplType methods take. The
// default interface comes first, and an empty name takes no place, so a class with only a source
// interface has it at 0. For an interface the list is empty.
std::vector<std::string> TypeInfo::implemented() const {
    std::vector<std::string> names;
    if (m_class) {
        if (!m_class->defaultInterface.empty())
            names.push_back(m_class->defaultInterface);
        if (!m_class->sourceInterface.empty())
            names.push_back(m_class->sourceInterface);
    }
    return names;
}

HRESULT TypeInfo::GetTypeAttr(TYPEATTR** attr) {
    if (!attr)
        return E_INVALIDARG;
    // Value-initialised, so the fields not set below are zero. The caller owns it until
    // `ReleaseTypeAttr`.
    auto* a = new TYPEATTR{};
    a->guid = m_interface ? m_interface->iid : m_class->clsid;
    a->memidConstructor = MEMBERID_NIL;
    a->memidDestructor = MEMBERID_NIL;
    a->typekind = m_interface ? TKIND_DISPATCH : TKIND_COCLASS;
    a->cFuncs = m_interface ? WORD(m_interface->members.size()) : 0;
    a->cImplTypes = WORD(implemented().size());
    // Seven entries are the three methods of IUnknown and the four of IDispatch: 56 bytes with
    // 8-byte pointers.
    a->cbSizeVft = m_interface ? WORD(7 * sizeof(void*)) : 0;
    a->cbAlignment = WORD(sizeof(void*));
    a->wMajorVerNum = m_description.majorVersion;
    a->wMinorVerNum = m_description.minorVersion;
    *attr = a;
    return S_OK;
}

HRESULT TypeInfo::GetTypeComp(ITypeComp** comp) {
    if (comp)
        *comp = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeInfo::GetFuncDesc(UINT index, FUNCDESC** desc) {
    if (!desc)
        return E_INVALIDARG;
    *desc = nullptr;
    // A class has no functions to describe, so any index fails.
    if (!m_interface || index >= m_interface->members.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const auto& m = m_interface->members[index];
    // Zeroed, so parameter fields other than the type read as 0. The parameters lie in the same
    // allocation as the description, so one delete frees both.
    auto* block = new FuncDescBlock{};
    FUNCDESC& f = block->desc;
    f.memid = m.id;
    f.funckind = FUNC_DISPATCH;
    // A property is described by its getter only.
    f.invkind = m.kind == MemberKind::Property ? INVOKE_PROPERTYGET : INVOKE_FUNC;
    f.callconv = CC_STDCALL;
    f.cParams = SHORT(m.params.size());
    f.lprgelemdescParam = m.params.empty() ? nullptr : block->params;
    for (size_t i = 0; i < m.params.size(); ++i)
        block->params[i].tdesc.vt = m.params[i].type;
    // A member without a return type is kept as VT_EMPTY in the description, but callers expect
    // VT_VOID.
    f.elemdescFunc.tdesc.vt = m.type == VT_EMPTY ? VARTYPE(VT_VOID) : m.type;
    *desc = &f;
    return S_OK;
}

// Properties are described as functions by `GetFuncDesc`, so there are no variables to find.
HRESULT TypeInfo::GetVarDesc(UINT, VARDESC** desc) {
    if (desc)
        *desc = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) {
    if (!names || !count)
        return E_INVALIDARG;
    *count = 0;
    const DescribedMember* m = member(id);
    if (!m)
        return TYPE_E_ELEMENTNOTFOUND;
    if (max == 0)
        return S_OK;
    names[(*count)++] = bstrFromAnsi(m->name);
    // The member's name takes the first place and parameters fill the rest: with two parameters
    // and a `max` of 2, the second parameter is left out and `*count` is 2. The caller frees the
    // strings.
    for (size_t i = 0; i < m->params.size() && *count < max; ++i)
        names[(*count)++] = bstrFromAnsi(m->params[i].name);
    return S_OK;
}

HRESULT TypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* type) {
    if (!type)
        return E_INVALIDARG;
    auto names = implemented();
    if (index >= names.size())
        return TYPE_E_ELEMENTNOTFOUND;
    // The reference is the interface's index in the description, the number that `GetRefTypeInfo`
    // accepts.
    for (size_t i = 0; i < m_description.interfaces.size(); ++i)
        if (m_description.interfaces[i].name == names[index])
            *type = HREFTYPE(i);
    return S_OK;
}

HRESULT TypeInfo::GetImplTypeFlags(UINT index, INT* flags) {
    if (!flags)
        return E_INVALIDARG;
    // Both entries are marked as default, one for incoming calls and one for events; the source
    // flag tells them apart.
    auto names = implemented();
    if (index >= names.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *flags = IMPLTYPEFLAG_FDEFAULT |
             (names[index] == m_class->sourceInterface ? IMPLTYPEFLAG_FSOURCE : 0);
    return S_OK;
}

HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    // Filled first, so that every early return below leaves defined ids.
    for (UINT i = 0; i < count; ++i)
        ids[i] = MEMBERID_NIL;
    if (!m_interface)
        return DISP_E_UNKNOWNNAME;
    std::string wanted = oleToAnsi(names[0]);
    const DescribedMember* found = nullptr;
    // Names match without regard to ASCII case. `found` is overwritten by each match, so the last
    // one counts.
    for (const auto& m : m_interface->members)
        if (strcasecmp(m.name.c_str(), wanted.c_str()) == 0)
            found = &m;
    if (!found)
        return DISP_E_UNKNOWNNAME;
    ids[0] = found->id;
    HRESULT hr = S_OK;
    // Parameter names give their positions.
    for (UINT i = 1; i < count; ++i) {
        std::string param = oleToAnsi(names[i]);
        for (size_t p = 0; p < found->params.size(); ++p)
            if (strcasecmp(found->params[p].name.c_str(), param.c_str()) == 0)
                ids[i] = MEMBERID(p);
        if (ids[i] == MEMBERID_NIL)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TypeInfo::Invoke(PVOID instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // A dispatch interface's members are invoked through the instance's own IDispatch.
    if (!instance || !m_interface)
        return E_INVALIDARG;
    // `instance` must really be an IDispatch pointer, as the cast from PVOID checks nothing. The
    // flags and arguments are passed on unchanged, and the result is whatever the object returns.
    return static_cast<IDispatch*>(instance)->Invoke(id, IID_NULL, 0, flags, params, result,
                                                     exception, argError);
}

HRESULT TypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext,
                                   BSTR* helpFile) {
    // Cleared before the lookup, so these two outputs are set even when the member is not found.
    if (helpContext)
        *helpContext = 0;
    if (helpFile)
        *helpFile = nullptr;
    // MEMBERID_NIL asks about the type itself, not a member.
    if (id == MEMBERID_NIL) {
        setText(name, m_interface ? m_interface->name : m_class->name);
        setText(doc, m_interface ? m_interface->help : m_class->help);
        return S_OK;
    }
    const DescribedMember* m = member(id);
    if (!m)
        return TYPE_E_ELEMENTNOTFOUND;
    setText(name, m->name);
    setText(doc, m->help);
    return S_OK;
}

HRESULT TypeInfo::GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) {
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) {
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    // Only interfaces can be referenced. They come first in the index order, so the reference can
    // serve as the library's type index.
    if (type >= m_description.interfaces.size())
        return TYPE_E_ELEMENTNOTFOUND;
    return m_library->GetTypeInfo(UINT(type), info);
}

HRESULT TypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, PVOID* address) {
    if (address)
        *address = nullptr;
    return E_NOTIMPL;
}

HRESULT TypeInfo::CreateInstance(IUnknown*, REFIID, PVOID* object) {
    if (object)
        *object = nullptr;
    return E_NOTIMPL;
}

// Succeeds with a null string, meaning that the member has no marshalling information.
HRESULT TypeInfo::GetMops(MEMBERID, BSTR* mops) {
    if (mops)
        *mops = nullptr;
    return S_OK;
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** lib, UINT* index) {
    if (lib) {
        *lib = m_library.get();
        // The caller receives a reference of its own and must release it.
        m_library->AddRef();
    }
    if (index)
        *index = m_index;
    return S_OK;
}

void TypeInfo::ReleaseTypeAttr(TYPEATTR* attr) {
    delete attr;
}
void TypeInfo::ReleaseFuncDesc(FUNCDESC* desc) {
    // Must be given a pointer from `GetFuncDesc`; the allocation was a whole `FuncDescBlock`, so
    // it has to be deleted as one.
    delete reinterpret_cast<FuncDescBlock*>(desc);
}
// Nothing to free, because `GetVarDesc` hands out only null.
void TypeInfo::ReleaseVarDesc(VARDESC*) {}

} // namespace kavo::ole
