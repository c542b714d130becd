#pragma once
// ITypeInfo over one type of an interface description (internal to the platform). Each
// dispatch or events interface is one type (TKIND_DISPATCH) whose members are functions;
// each coclass is one type (TKIND_COCLASS) implementing its default and source interfaces.

#include "platform/ole/com_object.h"
#include "platform/ole/interface_description.h"

#include <string>
#include <vector>

namespace kavo::ole {

class TypeInfo final : public ComObject<TypeInfo, ITypeInfo> {
public:
    // Type `index` of `library`: interfaces first, then classes.
    TypeInfo(ComPtr<ITypeLib> library, const InterfaceDescription& description, UINT index);

    HRESULT GetTypeAttr(TYPEATTR** attr) override;
    HRESULT GetTypeComp(ITypeComp** comp) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** desc) override;
    HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* type) override;
    HRESULT GetImplTypeFlags(UINT index, INT* flags) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(PVOID instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext,
                             BSTR* helpFile) override;
    HRESULT GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name,
                        WORD* ordinal) override;
    HRESULT GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) override;
    HRESULT AddressOfMember(MEMBERID id, INVOKEKIND kind, PVOID* address) override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, PVOID* object) override;
    HRESULT GetMops(MEMBERID id, BSTR* mops) override;
    HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override;
    void ReleaseTypeAttr(TYPEATTR* attr) override;
    void ReleaseFuncDesc(FUNCDESC* desc) override;
    void ReleaseVarDesc(VARDESC* desc) override;

private:
    const DescribedMember* member(MEMBERID id) const;
    std::vector<std::string> implemented() const;

    ComPtr<ITypeLib> m_library;
    const InterfaceDescription& m_description;
    UINT m_index;
    const DescribedInterface* m_interface; // null for a class
    const DescribedClass* m_class;         // null for an interface
};

} // namespace kavo::ole
