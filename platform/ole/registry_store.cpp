/*
 * Keeps the registry tree in memory and mirrors it in one text file that other processes may
 * change as well. Each access takes the mutex, then the file lock, then rereads the file if its
 * stat data differs from what was last seen; a change is written by serialising the whole tree and
 * replacing the file. Inside a transaction the outermost level does the locking and reading once,
 * and commits merely mark changes as pending until that level writes or drops them. Parsing is
 * strict: one bad line makes the whole file count as damaged.
 */
#include "platform/ole/registry_store.h"

#include "platform/base/file_write.h"
#include "platform/ole/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace kavo::ole {

namespace {

// In the order of m_roots, since the code pairs both by index. These names stand in the file and
// are matched exactly, so renaming one would make existing files read as damaged.
constexpr const char* kRootNames[RegistryStore::kRootCount] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr const char* kHeader = "kavo registry 1";
constexpr const char* kTrailer = "end of registry";

// Text in double quotes; quotes, backslashes and bytes outside printable ASCII escaped.
std::string quoted(const std::string& bytes) {
    std::string out = "\"";
    // The unsigned type matters: a negative char would be widened and print as more than two hex
    // digits. Newlines leave as \x0A, so a quoted text stays on one line and parse can read line
    // by line.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Reads a quoted text at `at`; advances past it.
bool unquote(const std::string& line, size_t& at, std::string& out) {
    if (at >= line.size() || line[at] != '"')
        return false;
    out.clear();
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at >= line.size())
            return false;
        if (line[at] == 'x') {
            // Both hex digits must lie within the line.
            if (at + 2 >= line.size())
                return false;
            char* end = nullptr;
            std::string hex = line.substr(at + 1, 2);
            long v = std::strtol(hex.c_str(), &end, 16);
            if (*end != '\0')
                return false;
            out += char(v);
            at += 2;
        } else {
            out += line[at];
        }
    }
    return false;
}

// Each key as a line with its path, then its values, then its subkeys in order; walked with
// a stack of its own rather than by recursion.
void writeTree(std::ostringstream& out, const RegistryKey& root, const std::string& rootName) {
    std::vector<std::pair<const RegistryKey*, std::string>> pending{{&root, rootName}};
    while (!pending.empty()) {
        // Moved into locals before pop_back, because the entry dies there and the emplace_back
        // below may reallocate the vector.
        auto [key, path] = std::move(pending.back());
        pending.pop_back();
        out << "key " << quoted(path) << "\n";
        for (const auto& [name, value] : key->values)
            out << "value " << quoted(name) << " " << value.type << " " << quoted(value.data)
                << "\n";
        // Pushed in reverse so that the stack pops them in map order, each subtree complete before
        // its next sibling.
        for (auto it = key->subkeys.rbegin(); it != key->subkeys.rend(); ++it)
            pending.emplace_back(it->second.get(), path + "\\" + it->second->name);
    }
}

// The key at `path` below `root` ("ROOT\\a\\b"), created as needed; null for a path that
// breaks Windows' bounds.
RegistryKey* createPath(RegistryKey& root, const std::string& path) {
    RegistryKey* key = &root;
    size_t at = path.find('\\');
    if (at == std::string::npos)
        return key;
    // For "HKEY_CLASSES_ROOT\CLSID\x" depth 1 is CLSID and depth 2 is x. An empty part, as from a
    // doubled or trailing backslash, is refused. Keys made before a refusal stay in the tree; load
    // clears them.
    for (std::size_t depth = 1; at != std::string::npos; ++depth) {
        size_t next = path.find('\\', at + 1);
        std::string name =
            path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (name.empty() || name.size() > kMaxKeyNameLength || depth > kMaxKeyDepth)
            return nullptr;
        auto& slot = key->subkeys[name];
        if (!slot) {
            slot = std::make_unique<RegistryKey>();
            slot->name = name;
        }
        key = slot.get();
        at = next;
    }
    return key;
}

} // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    // "CLSID" and "clsid" are neither less than the other, so a map ordered by this holds them as
    // one entry.
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Frees the subtree with a list instead of nested destructor calls, so that a deep tree does not
// use up the stack.
RegistryKey::~RegistryKey() {
    std::vector<std::unique_ptr<RegistryKey>> pending;
    auto detach = [&pending](RegistryKey& key) {
        for (auto& entry : key.subkeys)
            pending.push_back(std::move(entry.second));
        key.subkeys.clear();
    };
    detach(*this);
    while (!pending.empty()) {
        std::unique_ptr<RegistryKey> key = std::move(pending.back());
        pending.pop_back();
        detach(*key);
    } // each key is freed without subkeys left
}

RegistryStore& RegistryStore::instance() {
    static RegistryStore store;
    return store;
}

// The mutex comes first because it guards m_transactions. A thread inside a transaction already
// holds it from begin and locks it again here, so it has to be recursive.
RegistryStore::Access::Access(RegistryStore& store) : m_lock(store.m_mutex), m_store(store) {
    if (m_store.m_transactions == 0) {
        m_store.lockFile();
        m_store.refresh();
    }
}

RegistryStore::Access::~Access() {
    // Runs before the member m_lock lets go of the mutex, so no other thread touches m_fileLock
    // meanwhile.
    if (m_store.m_transactions == 0)
        m_store.unlockFile();
}

bool RegistryStore::Access::commit() {
    // Within a transaction, true means noted, not written; the outcome of the write comes from
    // RegistryStore::commit.
    if (m_store.m_transactions > 0) {
        m_store.m_pending = true;
        return true;
    }
    return m_store.save();
}

void RegistryStore::begin() {
    // Held until the matching end, which keeps other threads out for the whole transaction.
    m_mutex.lock();
    if (m_transactions++ == 0) {
        lockFile();
        refresh();
        m_pending = false;
    }
}

bool RegistryStore::commit() {
    // A nested level returns true and leaves m_pending set for the outermost one.
    if (m_transactions != 1 || !m_pending)
        return true;
    // Cleared before saving, so end will not see a failed save as pending; the failure path
    // therefore resets m_loaded itself.
    m_pending = false;
    if (save())
        return true;
    m_loaded = false; // the file holds none of it: read it again
    return false;
}

void RegistryStore::end() {
    if (--m_transactions == 0) {
        if (m_pending) {
            m_loaded = false; // dropped: the next access reads the file again
            m_pending = false;
        }
        unlockFile();
    }
    m_mutex.unlock();
}

void RegistryStore::lockFile() {
    // The lock sits on a file of its own because save renames a new file over the registry, and a
    // lock on the old one would not cover its successor. O_CLOEXEC keeps a program started
    // meanwhile from inheriting the descriptor and with it the lock.
    std::string lockPath = registryPath() + ".lock";
    m_fileLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fileLock >= 0)
        ::flock(m_fileLock, LOCK_EX);
}

void RegistryStore::unlockFile() {
    if (m_fileLock >= 0)
        ::close(m_fileLock); // releases the lock
    m_fileLock = -1;
}

void RegistryStore::refresh() {
    std::string path = registryPath();
    struct stat now {};
    bool exists = ::stat(path.c_str(), &now) == 0;
    // A replaced file shows by its inode, one rewritten in place by size or time. A missing file
    // is remembered as an all-zero stat, hence the test for inode 0.
    bool same = m_loaded && path == m_path &&
                (exists ? now.st_ino == m_seen.st_ino && now.st_size == m_seen.st_size &&
                              now.st_mtim.tv_sec == m_seen.st_mtim.tv_sec &&
                              now.st_mtim.tv_nsec == m_seen.st_mtim.tv_nsec
                        : m_seen.st_ino == 0);
    if (same)
        return;
    if (path != m_path)
        m_complained = false;
    m_path = path;
    // The stat was taken before the read, so a change in between differs from it and is picked up
    // next time.
    m_seen = exists ? now : (struct stat){};
    m_loaded = true;
    load(path);
}

void RegistryStore::load(const std::string& path) {
    for (auto& root : m_roots)
        root = RegistryKey{};
    for (int i = 0; i < kRootCount; ++i)
        m_roots[i].name = kRootNames[i];
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return; // a missing file is an empty registry
    std::ostringstream text;
    text << in.rdbuf();
    if (!parse(text.str())) {
        // parse may have filled part of the tree before it failed, so the roots are emptied again.
        for (int i = 0; i < kRootCount; ++i) {
            m_roots[i] = RegistryKey{};
            m_roots[i].name = kRootNames[i];
        }
        // Kept aside before the next change replaces it, so that nothing is lost.
        std::string kept = path + ".damaged";
        if (kavo::writeFileDurably(kept, text.str()))
            complainOnce(
                path,
                ("is damaged; it reads as an empty registry (a copy is in " + kept + ")").c_str());
        else
            complainOnce(path, ("is damaged, and no copy of it could be written to " + kept +
                                "; it reads as an empty registry")
                                   .c_str());
    }
}

bool RegistryStore::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader)
        return text.empty();
    RegistryKey* key = nullptr;
    bool ended = false;
    while (std::getline(lines, line)) {
        if (ended)
            return false;
        if (line == kTrailer) {
            ended = true;
            continue;
        }
        size_t at = line.find(' ');
        if (at == std::string::npos)
            return false;
        std::string word = line.substr(0, at++);
        std::string first;
        if (!unquote(line, at, first))
            return false;
        if (word == "key") {
            if (at != line.size())
                return false;
            std::string rootName = first.substr(0, first.find('\\'));
            // Reset so that an unknown root fails below instead of leaving later values to the
            // previous key.
            key = nullptr;
            for (int i = 0; i < kRootCount; ++i)
                if (rootName == kRootNames[i])
                    key = createPath(m_roots[i], first);
            if (!key)
                return false;
        } else if (word == "value" && key) {
            char* end = nullptr;
            if (at >= line.size() || line[at] != ' ')
                return false;
            unsigned long type = std::strtoul(line.c_str() + at + 1, &end, 10);
            if (end == line.c_str() + at + 1 || *end != ' ')
                return false;
            // In `value "a" 1 "x"` the name ends at 9, the number at 11, and the data's opening
            // quote is at 12.
            at = size_t(end - line.c_str()) + 1;
            std::string data;
            if (!unquote(line, at, data) || at != line.size())
                return false;
            if (first.size() > kMaxValueNameLength)
                return false;
            key->values[first] = {DWORD(type), data};
        } else {
            return false;
        }
    }
    return ended; // a file without its trailer was torn while written
}

std::string RegistryStore::serialise(const RegistryKey (&roots)[kRootCount]) {
    std::ostringstream out;
    out << kHeader << "\n";
    for (int i = 0; i < kRootCount; ++i)
        writeTree(out, roots[i], kRootNames[i]);
    out << kTrailer << "\n";
    return out.str();
}

bool RegistryStore::save() {
    std::string text = serialise(m_roots);
    size_t slash = m_path.rfind('/');
    // For "/a/b/registry" this makes /a and then /a/b. Results are ignored, as mkdir also fails
    // for a folder that exists; a real failure shows when the file is written.
    if (slash != std::string::npos && slash > 0) {
        // Create the folders on the way (as `mkdir -p` does).
        for (size_t at = m_path.find('/', 1); at != std::string::npos && at <= slash;
             at = m_path.find('/', at + 1))
            ::mkdir(m_path.substr(0, at).c_str(), 0700);
    }
    // The process ID keeps two processes from sharing a temporary file.
    const std::string temporary = m_path + ".tmp." + std::to_string(::getpid());
    if (!kavo::replaceFileDurably(m_path, temporary, text)) {
        complainOnce(m_path, "cannot be written");
        return false;
    }
    struct stat now {};
    // Remembers our own write, so that the next refresh does not take it for another process's
    // change and reload.
    if (::stat(m_path.c_str(), &now) == 0)
        m_seen = now;
    return true;
}

void RegistryStore::complainOnce(const std::string& path, const char* what) {
    // One flag covers damage and write failures alike; refresh clears it when the path changes.
    if (m_complained)
        return;
    m_complained = true;
    std::fprintf(stderr, "kavo: the registry file %s %s\n", path.c_str(), what);
}

// Read from the environment at each call, so a changed variable takes effect at the next access
// outside a transaction. An empty variable counts as unset, and without HOME the path is relative
// to the working directory.
std::string registryPath() {
    if (const char* path = std::getenv("KAVO_REGISTRY"); path && *path)
        return path;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/kavo/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/kavo/registry";
}

} // namespace kavo::ole
