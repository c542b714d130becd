/*
 * Exercises the registry calls against a text file that stands in for the Windows registry. Each
 * test gets its own file from the fixture, and many of them go behind the calls: they replace,
 * damage, copy or read the file directly and then check what the calls make of it. Together they
 * pin down the Windows-like results and limits, the file's escaping, the merging of changes from
 * several processes, the setting aside of damaged files, and transactions that write once or not
 * at all.
 */
#include "platform/ole/registry.h"

#include "registry_fixture.h"
#include "tests/support/file_replacements.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using kavo::ole::registryText;
using kavo::ole::setRegistryText;
using namespace std::string_literals;

namespace {

// Replaces the whole content, byte for byte. The temporary stream closes at the end of the
// statement, so the text is in the file on return.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

using Registry = RegistryFile;

TEST_F(Registry, KeysAndValuesLiveInTheFile) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The parents of the last key do not exist yet either; one call creates the whole path.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{1}\\InprocServer32", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Quotes and a line break would end a value early in a text file if they were not escaped. The
    // size passed below includes the terminating null, and the same size must come back.
    const char path[] = "/opt/module \"quoted\"\n.so";
    ASSERT_EQ(
        RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path),
        ERROR_SUCCESS);
    DWORD number = 0x20191;
    ASSERT_EQ(RegSetValueEx(key, "Misc", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);
    // A DWORD value must have exactly four bytes, so two are refused.
    EXPECT_EQ(RegSetValueEx(key, "Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 2),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);

    // Another view of the same file (names compare without regard to case).
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "clsid\\{1}\\INPROCSERVER32", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // Without a buffer the call reports just the type and the size needed.
    ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof path);
    char small[4];
    // On input the capacity, on output the size required: 4 goes in and the full size of the path
    // comes back with ERROR_MORE_DATA.
    DWORD smallSize = sizeof small;
    EXPECT_EQ(
        RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(small), &smallSize),
        ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, sizeof path);
    char text[64] = {};
    size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, path);
    DWORD misc = 0;
    size = 4;
    // Stored as \"Misc\": value names ignore case as key names do.
    ASSERT_EQ(RegQueryValueEx(key, "misc", nullptr, &type, reinterpret_cast<BYTE*>(&misc), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(misc, 0x20191u);
    EXPECT_EQ(RegQueryValueEx(key, "none", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, "Misc"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "Misc"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{2}", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // Two separators in a row enclose an empty key name, which is malformed rather than merely not
    // found.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\\\{1}", 0, KEY_READ, &key), ERROR_BADKEY);
}

TEST_F(Registry, EnumeratesAndDeletesKeys) {
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Lecture\\B", "", "b"));
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Lecture\\a", "", "a"));
    ASSERT_TRUE(setRegistryText(HKEY_CURRENT_USER, "Lecture", "x", "user"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Lecture", 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<std::string> names;
    char name[32];
    for (DWORD i = 0;; ++i) {
        // Has to be set again in each round, since the call overwrites the capacity with the
        // length of the name it returns.
        DWORD length = sizeof name;
        LSTATUS s = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (s == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(s, ERROR_SUCCESS);
        names.emplace_back(name, length);
    }
    // The order ignores case: by byte value \"B\" (0x42) would come before \"a\" (0x61).
    EXPECT_EQ(names, (std::vector<std::string>{"a", "B"}));
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Lecture"), ERROR_ACCESS_DENIED) << "it has subkeys";
    // The path is relative to the open key. \"B\" is still there afterwards, so the tree deletion
    // below has a subkey to remove.
    EXPECT_EQ(RegDeleteKey(key, "a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Lecture"), ERROR_SUCCESS);
    DWORD type, size;
    // The handle outlives its key; using it must give an error of its own, not stale data.
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size), ERROR_KEY_DELETED);
    RegCloseKey(key);
    std::string user;
    EXPECT_TRUE(registryText(HKEY_CURRENT_USER, "Lecture", "x", user));
    EXPECT_EQ(user, "user") << "the other root is untouched";
}

TEST_F(Registry, ChangesByAnotherWriterAreSeen) {
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Mine", "", "1"));
    // Another process rewrites the file (a new file renamed into place, as ours are).
    std::string other = path() + ".other";
    // In the file a separator is a doubled backslash, the 1 is the type REG_SZ, and \\x00 is the
    // escaped terminator of the string \"2\".
    writeFile(other, "kavo registry 1\nkey \"HKEY_CLASSES_ROOT\\\\Theirs\"\nvalue \"\" 1 "
                     "\"2\\x00\"\nend of registry\n");
    std::filesystem::rename(other, path());
    std::string value;
    // The new file counts as the whole truth: what was read or written before is not merged into
    // it.
    EXPECT_FALSE(registryText(HKEY_CLASSES_ROOT, "Mine", "", value));
    ASSERT_TRUE(registryText(HKEY_CLASSES_ROOT, "Theirs", "", value));
    EXPECT_EQ(value, "2");
    // A writer's temporary file carries its process id and must be gone once the write is done.
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp." + std::to_string(getpid())));
}

// Both processes change the same file at once, 40 values each. If one wrote back a state it had
// read before the other's change, some of the 80 values would be missing.
TEST_F(Registry, WritersInTwoProcessesLoseNothing) {
    constexpr int kEach = 40;
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            // The call stands left of the && so that it runs even after an earlier failure.
            for (int i = 0; i < kEach; ++i)
                ok = setRegistryText(HKEY_CLASSES_ROOT, "Writers\\" + std::to_string(writer),
                                     "v" + std::to_string(i), std::to_string(i)) &&
                     ok;
            // Leaves without running the exit handlers and static destructors inherited from the
            // test program, and reports through the exit code.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Both writers must have finished before the values are read back.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < kEach; ++i) {
            std::string value;
            EXPECT_TRUE(registryText(HKEY_CLASSES_ROOT, "Writers\\" + std::to_string(writer),
                                     "v" + std::to_string(i), value))
                << writer << " " << i;
            EXPECT_EQ(value, std::to_string(i));
        }
    }
}

TEST_F(Registry, DamagedFilesReadAsEmpty) {
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Lecture\\Unit", "Name", "first"));
    std::string good;
    {
        std::ifstream in(path(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(good.empty());
    // The ELF literal is split because the E would otherwise be read as another digit of \\x7F,
    // and its s suffix keeps the null byte inside. The later texts each break one rule: an unknown
    // root, a value before any key, a string without its closing quote, a type that is not a
    // number, and text after the trailer.
    const std::string damaged[] = {
        good.substr(0, good.size() / 2), // torn while written
        good.substr(0, good.size() - 4), // trailer cut
        "\x7F"
        "ELF\x02\x01\x01 binary garbage\n\0\xFF"s, // not a registry at all
        "kavo registry 1\nkey \"HKEY_NOWHERE\\\\x\"\nend of registry\n",
        "kavo registry 1\nvalue \"orphan\" 1 \"x\"\nend of registry\n",
        "kavo registry 1\nkey \"HKEY_CLASSES_ROOT\\\\a\"\nvalue \"v\" 1 \"unterminated\nend of "
        "registry\n",
        "kavo registry 1\nkey \"HKEY_CLASSES_ROOT\\\\a\"\nvalue \"v\" x \"1\"\nend of registry\n",
        "kavo registry 1\nend of registry\ntrailing\n",
    };
    for (const auto& text : damaged) {
        writeFile(path(), text);
        std::string value;
        // This read finds the damage and sets the file aside, so it has to come before the check
        // of the \".damaged\" copy.
        EXPECT_FALSE(registryText(HKEY_CLASSES_ROOT, "Lecture\\Unit", "Name", value)) << text;
        std::ifstream kept(path() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text)
            << "the damaged file is kept";
        // Some of the texts hold a well-formed key \"a\" before the fault; nothing may be salvaged
        // from them.
        EXPECT_FALSE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "a")) << text;
        // Writing again gives a sound file.
        ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "After", "", "ok"));
        ASSERT_TRUE(registryText(HKEY_CLASSES_ROOT, "After", "", value));
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a distinct file time
    }
    std::filesystem::remove(path());
    std::string value;
    EXPECT_FALSE(registryText(HKEY_CLASSES_ROOT, "After", "", value)) << "a missing file is empty";
}

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "k\\k\\...": `levels` names below the root.
std::string chain(std::size_t levels) {
    std::string path = "k";
    for (std::size_t i = 1; i < levels; ++i)
        path += "\\k";
    return path;
}

// Returns the status alone and closes the key at once. The handle starts as null, so it is never
// indeterminate when it reaches RegCloseKey.
LSTATUS createKey(const std::string& subKey) {
    HKEY key = nullptr;
    LSTATUS s = RegCreateKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                               nullptr, &key, nullptr);
    RegCloseKey(key);
    return s;
}

} // namespace

TEST_F(Registry, WindowsBoundsHoldForNamesAndDepth) {
    EXPECT_EQ(createKey(std::string(255, 'n')), ERROR_SUCCESS);
    EXPECT_EQ(createKey(std::string(256, 'n')), ERROR_BADKEY)
        << "a key name is 255 characters at most";
    // The limit applies to a name in the middle of a path as well as to the last one.
    EXPECT_EQ(createKey("a\\" + std::string(256, 'n') + "\\b"), ERROR_BADKEY);
    EXPECT_EQ(createKey(chain(kavo::ole::kMaxKeyDepth)), ERROR_SUCCESS);
    EXPECT_EQ(createKey(chain(kavo::ole::kMaxKeyDepth + 1)), ERROR_BADKEY) << "512 levels at most";
    // The depth counts from the root, through an open key too.
    HKEY deep = nullptr;
    // This key exists because creating the deepest chain above also created its parents.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, chain(500).c_str(), 0, KEY_ALL_ACCESS, &deep),
              ERROR_SUCCESS);
    HKEY below = nullptr;
    // 500 levels above and 13 below make 513, one too many, although 13 alone would be fine.
    EXPECT_EQ(RegCreateKeyEx(deep, chain(13).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &below, nullptr),
              ERROR_BADKEY);
    const DWORD one = 1;
    // A value name may have 16383 characters; one more is refused below.
    EXPECT_EQ(RegSetValueEx(deep, std::string(16383, 'v').c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(deep, std::string(16384, 'v').c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(deep);

    // The deepest tree allowed, a value at its bottom, reads back from the file in another view.
    ASSERT_TRUE(
        setRegistryText(HKEY_CLASSES_ROOT, chain(kavo::ole::kMaxKeyDepth), "bottom", "here"));
    const std::string copy = path() + ".copy";
    std::filesystem::copy_file(path(), copy, std::filesystem::copy_options::overwrite_existing);
    // A path not used before makes the calls load the tree from the file, so the result does not
    // rest on what is already in memory.
    setenv("KAVO_REGISTRY", copy.c_str(), 1);
    std::string value;
    EXPECT_TRUE(registryText(HKEY_CLASSES_ROOT, chain(kavo::ole::kMaxKeyDepth), "bottom", value));
    EXPECT_EQ(value, "here");
    EXPECT_FALSE(std::filesystem::exists(copy + ".damaged"));
    // Later calls must work on the fixture's own file again.
    setenv("KAVO_REGISTRY", path().c_str(), 1);
}

TEST_F(Registry, AKeyTwoHundredThousandLevelsDeepIsADamagedFileNotACrash) {
    // About 600 kB: one key 200,000 levels deep (each level is `\\a` in the file).
    std::string deep = "kavo registry 1\nkey \"HKEY_CLASSES_ROOT";
    for (int i = 0; i < 200000; ++i)
        deep += "\\\\a";
    deep += "\"\nvalue \"v\" 1 \"x\"\nend of registry\n";
    writeFile(path(), deep);
    // The first access to the bad file is a write: it must set the file aside and start from an
    // empty registry.
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "After", "", "ok"));
    std::string value;
    EXPECT_TRUE(registryText(HKEY_CLASSES_ROOT, "After", "", value));
    EXPECT_FALSE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "a"));
    EXPECT_EQ(readFile(path() + ".damaged"), deep) << "the file is kept aside";
    // A small file shows that the deep key was not carried over into the new one.
    EXPECT_LT(readFile(path()).size(), 1000u);
}

TEST_F(Registry, ATransactionIsOneWriteOrNone) {
    ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Before", "", "1"));
    // Created after the first write, so that the count starts at zero.
    kavo::test::FileReplacements writes(path());
    {
        kavo::ole::RegistryTransaction registration;
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Class\\" + std::to_string(i), "", "x"));
        EXPECT_EQ(writes.count(), 0) << "nothing is written before the commit";
        EXPECT_TRUE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "Class\\99"))
            << "the calls see their changes";
        EXPECT_TRUE(registration.commit());
    }
    EXPECT_EQ(writes.count(), 1);
    // Backslashes are doubled in the file, so the search text has two of them.
    EXPECT_NE(readFile(path()).find("Class\\\\99"), std::string::npos);
    {
        // Goes out of scope without a commit, which must undo both the added key and the deleted
        // tree.
        kavo::ole::RegistryTransaction dropped;
        ASSERT_TRUE(setRegistryText(HKEY_CLASSES_ROOT, "Dropped", "", "x"));
        ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Class"), ERROR_SUCCESS);
    }
    EXPECT_EQ(writes.count(), 1) << "without a commit nothing is written";
    EXPECT_FALSE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "Dropped"));
    EXPECT_TRUE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT, "Class\\0"));
}
