#pragma once
// The registry's keys and values and the file that holds them (internal to the platform).
// Callers hold the store's lock through `Access` for the length of one registry call: the
// access reads the file again when another process changed it, and `commit` writes it. An
// access also holds an advisory lock on "<file>.lock", so that the read and the write of
// one call are not interleaved with another process's.

#include "platform/base/types.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kavo::ole {

struct RegistryValue {
    DWORD type = 0;
    std::string data; // the bytes as given to RegSetValueEx
};

// Orders names without regard to ASCII case, as registry names compare.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct RegistryKey {
    RegistryKey() = default;
    RegistryKey(RegistryKey&&) = default;
    RegistryKey& operator=(RegistryKey&&) = default;
    // Takes the tree apart level by level, so that no depth of keys recurses.
    ~RegistryKey();

    std::string name; // as first written
    std::map<std::string, RegistryValue, NoCaseLess> values;
    std::map<std::string, std::unique_ptr<RegistryKey>, NoCaseLess> subkeys;
};

class RegistryStore {
public:
    static RegistryStore& instance();

    class Access {
    public:
        explicit Access(RegistryStore& store);
        ~Access();
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        RegistryKey& root(int index) { return m_store.m_roots[index]; }
        // Writes the registry to its file; false (and ERROR_CANTWRITE) when that failed.
        // Inside a transaction the change waits for the transaction's commit.
        bool commit();

    private:
        std::lock_guard<std::recursive_mutex> m_lock;
        RegistryStore& m_store;
    };

    // The changes of the calls made while a transaction is open (on its thread; other
    // threads and processes wait) are written once, at commit; without a commit they are
    // dropped. Transactions nest: the outermost one writes.
    void begin();
    bool commit();
    void end();

    static constexpr int kRootCount = 3;

private:
    RegistryStore() = default;
    void lockFile();
    void unlockFile();
    void refresh();
    void load(const std::string& path);
    bool save();
    static std::string serialise(const RegistryKey (&roots)[kRootCount]);
    bool parse(const std::string& text);
    void complainOnce(const std::string& path, const char* what);

    std::recursive_mutex m_mutex;
    int m_fileLock = -1;
    int m_transactions = 0; // open transactions (they hold m_mutex)
    bool m_pending = false; // changes of the open transaction not yet written
    RegistryKey m_roots[kRootCount];
    std::string m_path;
    struct stat m_seen {};
    bool m_loaded = false;
    bool m_complained = false;
};

} // namespace kavo::ole
