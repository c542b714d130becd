/*
 * Exercises COM registration from end to end: a test module's exported entry points write its
 * registry keys, COM calls find the type library and class through them, and unregistering must
 * take them away again. The text and nonEmptyKeys helpers read HKEY_CLASSES_ROOT directly, while
 * invoke calls an object by member name as a script would. Order matters in these tests: a class
 * or library has to be registered before it can be loaded or created, and references and locks
 * must be given back before a module can be expected to unload.
 */
#include "platform/win32.h"

#include "registry_fixture.h"
#include "test_sink.h"
#include "tests/support/module_file.h"

using namespace kavo::ole;
using kavo::test::callExport;
using kavo::test::modulePath;

namespace {

// These values must equal the identifiers built into the test modules, because registry paths and
// lookups are both formed from them.
constexpr CLSID kLecture = guid("{3F2A6C1E-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr IID kLectureEvents = guid("{3F2A6C1F-8B4D-4E7A-9C15-2D6B8F0A4E91}");
// Belongs to the broken module. The type library test also uses it as a class that is absent from
// the lecture library and not registered.
constexpr CLSID kBroken = guid("{3F2A6C20-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr GUID kLibrary = guid("{3F2A6C10-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr IID kLectureIid = guid("{3F2A6C11-8B4D-4E7A-9C15-2D6B8F0A4E91}");

// Takes ownership of the BSTR: it is copied to a std::string and then freed, so a caller must not
// read or free the same pointer afterwards.
std::string ansi(BSTR text) {
    std::string out = bstrToAnsi(text);
    SysFreeString(text);
    return out;
}

// The placeholder makes a lookup that finds nothing read differently from a value that is present
// but empty.
std::string text(const std::string& key, const std::string& name = "") {
    std::string value = "<missing>";
    registryText(HKEY_CLASSES_ROOT, key, name, value);
    return value;
}

// Every key below `path` of HKEY_CLASSES_ROOT that holds a default value or has no subkeys.
void nonEmptyKeys(const std::string& path, std::vector<std::string>& out) {
    HKEY key = nullptr;
    // An empty path becomes a null subkey, which opens HKEY_CLASSES_ROOT itself. A key that cannot
    // be opened is left out along with everything below it.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return;
    DWORD size = 0;
    // With no data buffer the query only tells whether a default value exists, which is all that
    // is needed here.
    bool hasValue =
        RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    char name[256];
    DWORD i = 0;
    for (;; ++i) {
        // RegEnumKeyEx overwrites length with the length of the name it found, so it is set again
        // on each pass. Otherwise a short name would shrink the buffer size for the next one, and
        // a longer name would end the loop early.
        DWORD length = sizeof name;
        if (RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        // Subkeys are added before their parent. At the root the name is used alone, so paths do
        // not begin with a backslash.
        nonEmptyKeys(path.empty() ? name : path + "\\" + name, out);
    }
    // The loop stops at the first index with no subkey, so i is the number of subkeys and 0 means
    // a leaf. The root is exempt from the leaf rule, so an empty registry gives an empty list.
    if (hasValue || (i == 0 && !path.empty()))
        out.push_back(path);
    RegCloseKey(key);
}

// Resolves the name to an identifier, then calls it as a method with arguments given in C++ order.
// A failed lookup is returned at once, before Invoke is tried and before result is touched.
HRESULT invoke(IDispatch* object, const char16_t* name, std::vector<Variant> args,
               Variant* result) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    if (HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id); FAILED(hr))
        return hr;
    // DISPPARAMS wants the last argument first, so Add(2, "3.5") is passed as {"3.5", 2}. The
    // VARIANTs are plain struct copies that still point at strings owned by args, which therefore
    // has to live until Invoke returns.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(it->get());
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    return object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result->put(), nullptr,
                          nullptr);
}

} // namespace

using Components = RegistryFile;

// Follows the type library from its registry keys to the loaded library, then down through its
// interface, coclass and event interface.
TEST_F(Components, TheTypeLibraryIsRegisteredFromTheDescription) {
    const std::string module = modulePath("kavo_test_component.so");
    ASSERT_EQ(callExport(module, "DllRegisterServer"), S_OK);
    const std::string lib = "TypeLib\\" + formatGuid(kLibrary) + "\\1.0";
    EXPECT_EQ(text(lib), "Kavo test component module");
    // Below the version, 0 is the neutral locale and win32 the platform; the value there is the
    // file that LoadRegTypeLib opens.
    EXPECT_EQ(text(lib + "\\0\\win32"), module);
    EXPECT_EQ(text(lib + "\\FLAGS"), "0");
    EXPECT_EQ(text("Interface\\" + formatGuid(kLectureIid)), "_DTestLecture");
    EXPECT_EQ(text("Interface\\" + formatGuid(kLectureIid) + "\\TypeLib"), formatGuid(kLibrary));
    EXPECT_EQ(text("Interface\\" + formatGuid(kLectureEvents) + "\\TypeLib", "Version"), "1.0");
    EXPECT_EQ(text("CLSID\\" + formatGuid(kLecture) + "\\TypeLib"), formatGuid(kLibrary));

    // Loaded from its registration: the module is opened for it.
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(kLibrary, 1, 0, 0, library.put()), S_OK);
    BSTR name = nullptr, doc = nullptr;
    // Index -1 asks about the library itself rather than one of its types. Both strings come back
    // owned by the caller, and ansi frees them.
    ASSERT_EQ(library->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(ansi(name), "KavoTestLib");
    EXPECT_EQ(ansi(doc), "Kavo test component module");
    // These are the _DTestLecture interface, its event interface and the coclass, all reached
    // below.
    EXPECT_EQ(library->GetTypeInfoCount(), 3u);

    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(kLectureIid, info.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_EQ(attr->cFuncs, 4);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    // The TYPEATTR belongs to the type info and has to be returned through it, while info still
    // holds its reference.
    info->ReleaseTypeAttr(attr);
    BSTR names[4] = {};
    UINT count = 0;
    // GetNames takes a member identifier and returns the method name followed by its parameter
    // names, so one method with one parameter gives a count of 2.
    ASSERT_EQ(info->GetNames(1, names, 4, &count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(ansi(names[0]), "SetTitle");
    EXPECT_EQ(ansi(names[1]), "strTitle");
    ASSERT_EQ(info->GetDocumentation(1, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(ansi(doc), "set the title and announce it");
    FUNCDESC* func = nullptr;
    // GetFuncDesc takes a zero-based index, not a member identifier: index 2 is the third
    // function, whose memid is 3.
    ASSERT_EQ(info->GetFuncDesc(2, &func), S_OK);
    EXPECT_EQ(func->memid, 3);
    EXPECT_EQ(func->cParams, 2);
    EXPECT_EQ(func->lprgelemdescParam[1].tdesc.vt, VT_R8);
    info->ReleaseFuncDesc(func);
    LPOLESTR wanted[] = {const_cast<LPOLESTR>(u"add"), const_cast<LPOLESTR>(u"B")};
    MEMBERID ids[2] = {};
    // The first name is the member and the rest are its parameters, whose identifiers are
    // zero-based positions. B is the second parameter, hence 1, and "add" is matched without
    // regard to case.
    ASSERT_EQ(info->GetIDsOfNames(wanted, 2, ids), S_OK);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], 1);

    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(library->GetTypeInfoOfGuid(kLecture, coclass.put()), S_OK);
    INT flags = 0;
    // Index 1 is the second interface of the coclass. The source flag marks it as one the object
    // calls on its sinks rather than implements.
    ASSERT_EQ(coclass->GetImplTypeFlags(1, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    HREFTYPE source = 0;
    // An HREFTYPE has meaning only to the type info that issued it, so it is resolved through
    // coclass as well.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(1, &source), S_OK);
    ComPtr<ITypeInfo> events;
    ASSERT_EQ(coclass->GetRefTypeInfo(source, events.put()), S_OK);
    ASSERT_EQ(events->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(ansi(name), "_DTestLectureEvents");
    EXPECT_EQ(library->GetTypeInfoOfGuid(kBroken, info.put()), TYPE_E_ELEMENTNOTFOUND);
    // The test gives up its own references here; the next lookup starts from nothing but the class
    // identifier.
    events.reset();
    coclass.reset();
    info.reset();
    library.reset();

    // What a container asks to name the events it receives.
    ComPtr<ITypeInfo> sourceInfo;
    ASSERT_EQ(eventsTypeInfo(kLecture, sourceInfo), S_OK);
    BSTR eventNames[2] = {};
    UINT eventCount = 0;
    ASSERT_EQ(sourceInfo->GetNames(1, eventNames, 2, &eventCount), S_OK);
    ASSERT_EQ(eventCount, 2u);
    EXPECT_EQ(ansi(eventNames[0]), "TitleChanged");
    // This name is not compared, but the caller still owns it.
    SysFreeString(eventNames[1]);
    sourceInfo.reset();
    EXPECT_EQ(eventsTypeInfo(kBroken, sourceInfo), REGDB_E_CLASSNOTREG);

    ComPtr<ITypeLib> other;
    // The major version has to match exactly: 2.0 is requested and 1.0 is registered.
    EXPECT_EQ(LoadRegTypeLib(kLibrary, 2, 0, 0, other.put()), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(callExport(module, "DllUnregisterServer"), S_OK);
}

// Walks one class through its whole life: registered, found by ProgID, created, called, unloaded
// and unregistered.
TEST_F(Components, RegisteredClassIsCreatedByProgIdThroughItsModule) {
    const std::string module = modulePath("kavo_test_component.so");
    ASSERT_EQ(callExport(module, "DllRegisterServer"), S_OK);
    const std::string key = "CLSID\\" + formatGuid(kLecture);
    EXPECT_EQ(text(key + "\\InprocServer32"), module);
    EXPECT_EQ(text(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(text(key + "\\ProgID"), "Kavo.TestLecture.1");
    EXPECT_EQ(text(key + "\\MiscStatus\\1"), "131473");
    EXPECT_EQ(text(key + "\\ToolboxBitmap32"), module + ", 1");
    // Control is a marker key, so an empty text is expected here, not the placeholder for a
    // missing one.
    EXPECT_EQ(text(key + "\\Control"), "");
    EXPECT_EQ(text(key + "\\Version"), "1.0");
    EXPECT_EQ(text(key), "Test lecture control") << "the type name is string 1 of the module";
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, key + "\\Insertable"));
    EXPECT_EQ(text("Kavo.TestLecture.1\\CLSID"), formatGuid(kLecture));
    EXPECT_FALSE(isModuleLoaded(module)) << "registration leaves nothing loaded";

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Kavo.TestLecture.1", &clsid), S_OK);
    EXPECT_EQ(clsid, kLecture);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"Kavo.TestLecture.1");
    // ProgIDFromCLSID allocates the string with the task allocator and leaves the caller to free
    // it.
    CoTaskMemFree(progId);

    ComPtr<IDispatch> lecture;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, lecture.putVoid()),
        S_OK);
    EXPECT_TRUE(isModuleLoaded(module));

    auto sink = ComPtr<IDispatch>::adopt(new TestSink);
    // A second, uncounted pointer to the object that sink owns, used to read the events it
    // recorded.
    auto* events = static_cast<TestSink*>(sink.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(lecture.query<IConnectionPointContainer>()->FindConnectionPoint(kLectureEvents,
                                                                              point.put()),
              S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);

    Variant result;
    // The event is delivered inside the call, so the sink already holds it when invoke returns.
    ASSERT_EQ(invoke(lecture.get(), u"settitle", {Variant(u"\uAC15\uC758")}, &result), S_OK);
    EXPECT_EQ(result.get().boolVal, VARIANT_TRUE);
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(bstrView(events->events[0].args[0].get().bstrVal), u"\uAC15\uC758");
    ASSERT_EQ(invoke(lecture.get(), u"GETTITLE", {}, &result), S_OK);
    EXPECT_EQ(bstrView(result.get().bstrVal), u"\uAC15\uC758");
    // The text "3.5" is converted to the parameter's double, and 2 + 3.5 gives 5.5.
    ASSERT_EQ(invoke(lecture.get(), u"Add", {Variant(2), Variant("3.5")}, &result), S_OK);
    EXPECT_EQ(result.get().dblVal, 5.5);
    EXPECT_EQ(invoke(lecture.get(), u"Remove", {}, &result), DISP_E_UNKNOWNNAME);

    // The object describes itself from the module's embedded type library.
    UINT count = 0;
    ASSERT_EQ(lecture->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> own;
    ASSERT_EQ(lecture->GetTypeInfo(0, 0, own.put()), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(own->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(ansi(name), "_DTestLecture");

    // The module stays while an object, a factory reference or a lock is alive.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(isModuleLoaded(module));
    // The connection and both references to the object go first, so that the steps below test the
    // factory and the lock alone.
    point->Unadvise(cookie);
    point.reset();
    lecture.reset();
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kLecture, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.putVoid()),
              S_OK);
    // The lock is counted by the module, not by this factory reference, so it outlasts the reset
    // below. Undoing it takes a factory again, which is why a second one is fetched for
    // LockServer(FALSE).
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(isModuleLoaded(module)) << "a factory reference and a lock";
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(isModuleLoaded(module)) << "a lock";
    ASSERT_EQ(CoGetClassObject(kLecture, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.putVoid()),
              S_OK);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(isModuleLoaded(module));

    ASSERT_EQ(callExport(module, "DllUnregisterServer"), S_OK);
    std::vector<std::string> left;
    nonEmptyKeys("", left);
    EXPECT_EQ(left, (std::vector<std::string>{"CLSID"}))
        << "only the empty CLSID folder stays, as on Windows";
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, "TypeLib"));
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, "Interface"));
    ComPtr<ITypeLib> gone;
    EXPECT_EQ(LoadRegTypeLib(kLibrary, 1, 0, 0, gone.put()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, key));
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, "Kavo.TestLecture.1"));
    EXPECT_EQ(CLSIDFromProgID(u"Kavo.TestLecture.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(
        CoCreateInstance(kLecture, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, lecture.putVoid()),
        REGDB_E_CLASSNOTREG);
}

// Moves through the ways creation can fail: no registration, a registered file that does not
// exist, a module that loads but cannot serve, and a server context that is not supported.
TEST_F(Components, ModulesThatCannotServeFailAsWindowsReports) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(
        CoCreateInstance(kLecture, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.putVoid()),
        REGDB_E_CLASSNOTREG);

    // Only the path is written, by hand. The class now counts as registered, so the error changes
    // from REGDB_E_CLASSNOTREG to CO_E_DLLNOTFOUND.
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT,
                                "CLSID\\" + formatGuid(kLecture) + "\\InprocServer32", "",
                                modulePath("no_such_module.so")));
    EXPECT_EQ(
        CoCreateInstance(kLecture, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.putVoid()),
        CO_E_DLLNOTFOUND);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));

    const std::string broken = modulePath("kavo_test_broken_component.so");
    ASSERT_EQ(callExport(broken, "DllRegisterServer"), S_OK);
    // Its type library comes from its TYPELIB resource.
    constexpr GUID brokenLibrary = guid("{3F2A6C21-8B4D-4E7A-9C15-2D6B8F0A4E91}");
    EXPECT_EQ(text("TypeLib\\" + formatGuid(brokenLibrary) + "\\2.1\\0\\win32"), broken);
    ComPtr<ITypeLib> library;
    // Version 2.0 is requested and 2.1 is registered: the major version is equal and the minor one
    // is at least as high.
    ASSERT_EQ(LoadRegTypeLib(brokenLibrary, 2, 0, 0, library.put()), S_OK)
        << "a higher minor version serves";
    BSTR name = nullptr, doc = nullptr;
    // Index 0 is the first type in the library, unlike -1, which means the library itself.
    ASSERT_EQ(library->GetDocumentation(0, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(ansi(name), "_DBroken");
    SysFreeString(doc);
    library.reset();
    EXPECT_EQ(
        CoCreateInstance(kBroken, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.putVoid()),
        CO_E_ERRORINDLL);
    // A failed creation must not leave the module loaded.
    EXPECT_FALSE(isModuleLoaded(broken));
    EXPECT_EQ(
        CoCreateInstance(kBroken, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, object.putVoid()),
        REGDB_E_CLASSNOTREG)
        << "only in-process servers exist";
    EXPECT_EQ(callExport(broken, "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, "Kavo.Broken.1"));
    EXPECT_FALSE(registryKeyExists(HKEY_CLASSES_ROOT, "TypeLib"));
}
