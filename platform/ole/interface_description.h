#pragma once
// The interface description: the one text (in a module's res/) from which the interface
// compiler writes the module's dispatch and event identifiers, and from which the registered
// type library is served. The format, one statement per line ('#' starts a comment):
//
//   library KAVOPLAYERVER20Lib
//       uuid {2C991CED-35E9-4D07-8DCE-9264A9EAE1FD}
//       version 1.0
//       helpstring "KavoPlayerVer20 ActiveX Control module"
//
//   dispinterface _DKavoPlayerVer20                 (or: events _DKavoPlayerVer20Events)
//       uuid {E069B614-B6CB-4B73-BD4B-B0821367FFC0}
//       helpstring "Dispatch interface for KavoPlayerVer20 Control"
//       method 10 BOOL SetVolumeLev(I4 i_volume) "optional help string"
//       property 1 BSTR URL
//       property 10 I4 playState readonly           (get only; others get and put)
//       event 1 ResFullScreen(I2 nValue)             (in an events interface)
//   end
//
//   coclass KavoPlayerVer20
//       uuid {9C651540-F94A-4AF9-BD85-EEDA21F5F35D}
//       helpstring "KavoPlayerVer20 Control"
//       progid KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1
//       default _DKavoPlayerVer20
//       source _DKavoPlayerVer20Events
//   end
//
// Types: VOID (results only), BOOL, I2, I4, R4, R8, BSTR, VARIANT, DISPATCH, UNKNOWN.
// Identifiers and names are unique within an interface (names without regard to case).

#include "platform/ole/guid.h"
#include "platform/ole/member.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::ole {

struct DescribedParam {
    std::string name;
    VARTYPE type;
};

struct DescribedMember {
    MemberKind kind;
    DISPID id;
    std::string name;
    VARTYPE type; // the result of a method or event (VT_EMPTY for VOID), a property's type
    std::vector<DescribedParam> params;
    std::string help;
    bool readOnly = false; // a property that answers get only
};

struct DescribedInterface {
    std::string name;
    GUID iid{};
    std::string help;
    bool events = false;
    std::vector<DescribedMember> members;
};

struct DescribedClass {
    std::string name;
    GUID clsid{};
    std::string help;
    std::string progId;
    std::string defaultInterface;
    std::string sourceInterface;
};

struct InterfaceDescription {
    std::string library;
    GUID libId{};
    WORD majorVersion = 1;
    WORD minorVersion = 0;
    std::string help;
    std::vector<DescribedInterface> interfaces;
    std::vector<DescribedClass> classes;

    const DescribedInterface* findInterface(std::string_view name) const;
    const DescribedInterface* findInterface(const GUID& iid) const;
};

struct DescriptionResult {
    std::optional<InterfaceDescription> description;
    std::string error; // "name:line: what is wrong" when there is no description
};

DescriptionResult parseInterfaceDescription(std::string_view text, std::string_view sourceName);

// The description's type names and their Automation types.
const char* typeName(VARTYPE type);
std::optional<VARTYPE> typeFromName(std::string_view name);

// The signature of a member as dispatch tables and FireEvent check it.
Signature signatureOf(const DescribedMember& member);

} // namespace kavo::ole
