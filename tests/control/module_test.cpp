// The module file as Windows' loader meets it: its name, its exports and the resources it
// carries.

#include "tests/support/file_replacements.h"
#include "tests/support/module_file.h"
#include "tests/support/test_container.h"
#include "tests/support/test_registry.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using kavo::test::TestContainer;

namespace {

// Loads the built module for each test and looks up its exports and resources by name or number,
// without creating a control. The registration test stands apart from this fixture: it calls the
// exports against a test registry and counts how often the registry file is replaced.
class ModuleFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = LoadLibraryA(TestContainer::modulePath("KAVOPLAYERVER20.OCX").c_str());
        ASSERT_TRUE(m_module);
    }
    void TearDown() override { FreeLibrary(m_module); }

    // A missing string comes back as empty text, so the comparison fails with a readable message.
    std::string text(UINT id) const {
        char buffer[256] = {};
        return LoadStringA(m_module, id, buffer, sizeof buffer) > 0 ? buffer : "";
    }

    HMODULE m_module = nullptr;
};

} // namespace

TEST_F(ModuleFile, ExportsTheFourEntryPoints) {
    // RTLD_NOLOAD gives a handle only if the module is loaded already, so the names are looked up
    // in the very file that SetUp loaded. The handle holds a reference of its own, which dlclose
    // gives back.
    void* handle =
        dlopen(TestContainer::modulePath("KAVOPLAYERVER20.OCX").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(handle);
    for (const char* name :
         {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        EXPECT_TRUE(dlsym(handle, name)) << name;
    dlclose(handle);
}

TEST_F(ModuleFile, CarriesItsStringsTemplatesPicturesVersionAndTypeLibrary) {
    EXPECT_EQ(text(1), "KavoPlayerVer20 Control");
    EXPECT_EQ(text(2), "KavoPlayerVer20 Property Page");
    EXPECT_EQ(text(200), "General");
    for (int dialog : {1, 200, 207, 211})
        EXPECT_TRUE(FindResourceA(m_module, MAKEINTRESOURCE(dialog), RT_DIALOG)) << dialog;
    EXPECT_TRUE(FindResourceA(m_module, MAKEINTRESOURCE(202), RT_MENU));
    // The number 1 serves several resources, as a resource is found by type and number together.
    EXPECT_TRUE(FindResourceA(m_module, MAKEINTRESOURCE(1), RT_BITMAP));
    EXPECT_TRUE(FindResourceA(m_module, MAKEINTRESOURCE(1), RT_VERSION));
    EXPECT_TRUE(FindResourceA(m_module, MAKEINTRESOURCE(1), "TYPELIB"));
}

TEST(ModuleRegistration, IsOneWriteOfTheRegistryFileHoweverLargeTheRegistry) {
    kavo::test::TestRegistry registry;
    {
        // One transaction around all 2000 keys; its scope ends before the counting starts.
        kavo::ole::RegistryTransaction filling;
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(kavo::ole::setRegistryText(HKEY_CLASSES_ROOT, "Other\\" + std::to_string(i),
                                                   "", "x"));
        ASSERT_TRUE(filling.commit());
    }
    const std::string module = TestContainer::modulePath("KAVOPLAYERVER20.OCX");
    // Created after the filling is committed, so that write is not counted. The count runs on: 1
    // after registering, 2 after unregistering.
    kavo::test::FileReplacements writes(registry.path());
    EXPECT_EQ(kavo::test::callExport(module, "DllRegisterServer"), S_OK);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(
        kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1"));
    EXPECT_EQ(kavo::test::callExport(module, "DllUnregisterServer"), S_OK);
    EXPECT_EQ(writes.count(), 2);
    EXPECT_FALSE(
        kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1"));
    // The last key of the filling, i = 1999, must survive both rewrites of the file.
    EXPECT_TRUE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "Other\\1999"));
}
