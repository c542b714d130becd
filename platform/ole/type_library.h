#pragma once
// ITypeLib over an interface description (internal to the platform): its types are the
// description's interfaces, then its classes (see type_info.h).

#include "platform/ole/com_object.h"
#include "platform/ole/interface_description.h"

#include <memory>

namespace kavo::ole {

class TypeLibrary final : public ComObject<TypeLibrary, ITypeLib> {
public:
    // `moduleHandle` (a dlopen handle or null) is closed when the library goes.
    TypeLibrary(std::shared_ptr<const InterfaceDescription> description, void* moduleHandle);
    ~TypeLibrary() override;

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override;
    HRESULT GetLibAttr(TLIBATTR** attr) override;
    HRESULT GetTypeComp(ITypeComp** comp) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext,
                             BSTR* helpFile) override;
    HRESULT IsName(LPOLESTR name, ULONG hash, BOOL* found) override;
    HRESULT FindName(LPOLESTR name, ULONG hash, ITypeInfo** infos, MEMBERID* ids,
                     USHORT* found) override;
    void ReleaseTLibAttr(TLIBATTR* attr) override;

    const InterfaceDescription& description() const { return *m_description; }

private:
    std::shared_ptr<const InterfaceDescription> m_description;
    void* m_moduleHandle;
};

} // namespace kavo::ole
