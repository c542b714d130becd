/*
 * Drives a private PostgreSQL server through its command line programs. start makes the folder and
 * the cluster and then calls resume, which also brings the server back after stop. Each command
 * goes through run, which picks the user and appends the output to server.log. All of them depend
 * on m_folder, so start comes first; address needs the running server to create a database.
 */
#include "tests/collector/postgres_server.h"

#include <unistd.h>

#include <cstdlib>

namespace kavo::test {

namespace {

const std::filesystem::path kBin = "/usr/lib/postgresql/15/bin";

std::filesystem::path programFolder() {
    // The first version that has pg_ctl wins, with 15 preferred to newer and older ones.
    for (const char* version : {"15", "16", "17", "14", "13"}) {
        const std::filesystem::path folder = std::string("/usr/lib/postgresql/") + version + "/bin";
        if (std::filesystem::exists(folder / "pg_ctl"))
            return folder;
    }
    return kBin;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    // Within single quotes a shell cannot escape a quote, so the text is closed, an escaped quote
    // added and the text opened again: a'b becomes 'a'\''b'.
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer() {
    // Empty when start was never called or got no folder, so there is nothing to stop or remove.
    if (m_folder.empty())
        return;
    // The server must be down before its files are removed.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool PostgresServer::available() {
    return std::filesystem::exists(programFolder() / "initdb");
}

bool PostgresServer::run(const std::string& command) const {
    const std::string as = geteuid() == 0 ? "runuser -u nobody -- " : "";
    // Changes to / first, as the user nobody may have no right to enter the folder the tests were
    // started in.
    const std::string line =
        "cd / && " + as + command + " >>" + quoted((m_folder / "server.log").string()) + " 2>&1";
    return std::system(line.c_str()) == 0;
}

bool PostgresServer::start(std::string& error) {
    char pattern[] = "/tmp/kavo-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "no temporary folder";
        return false;
    }
    m_folder = pattern;
    // mkdtemp makes a folder that only its owner can enter, so as root it has to be handed to
    // nobody before initdb runs as that user.
    if (geteuid() == 0 && std::system(("chown nobody " + quoted(m_folder.string())).c_str()) != 0) {
        error = "cannot give the folder to nobody";
        return false;
    }
    // A port number only names the socket file, which lives in the folder of this server.
    m_port = 5432;
    const std::string bin = programFolder().string();
    const std::string data = (m_folder / "data").string();
    // Trust lets the tests connect without a password, and the fixed locale and encoding keep
    // sorting and text the same on every machine.
    if (!run(quoted(bin + "/initdb") + " -D " + quoted(data) +
             " -A trust -U kavo -E UTF8 --locale=C --no-sync")) {
        error = "initdb failed (see " + (m_folder / "server.log").string() + ")";
        return false;
    }
    if (!resume()) {
        error = "the server did not start (see " + (m_folder / "server.log").string() + ")";
        return false;
    }
    return true;
}

bool PostgresServer::resume() {
    const std::string bin = programFolder().string();
    // This text passes through two shells, the one in run and the one pg_ctl uses. quoted below
    // covers the first, so the '' reaches the second whole and sets an empty address list: no TCP
    // at all.
    const std::string options =
        "-c listen_addresses='' -c unix_socket_directories=" + m_folder.string() + " -p " +
        std::to_string(m_port) + " -c fsync=off -c max_connections=200";
    // -w waits until the server accepts connections, for 30 seconds at most, so callers can
    // connect as soon as this returns true.
    return run(quoted(bin + "/pg_ctl") + " -D " + quoted((m_folder / "data").string()) +
               " -w -t 30 -o " + quoted(options) + " -l " +
               quoted((m_folder / "postgres.log").string()) + " start");
}

bool PostgresServer::stop() {
    const std::string bin = programFolder().string();
    // Fast mode ends open sessions instead of waiting for them; a collector that stays connected
    // would otherwise hold up the stop.
    return run(quoted(bin + "/pg_ctl") + " -D " + quoted((m_folder / "data").string()) +
               " -w -t 30 -m fast stop");
}

std::string PostgresServer::address(const std::string& database) {
    // The names already made are remembered, so asking again only builds the address. "postgres"
    // comes with every new cluster.
    if (!m_databases.count(database) && database != "postgres") {
        run(quoted(programFolder().string() + "/createdb") + " -h " + quoted(m_folder.string()) +
            " -p " + std::to_string(m_port) + " -U kavo " + quoted(database));
        m_databases.insert(database);
    }
    // The host part of the address is empty; libpq takes a host parameter that starts with a slash
    // as the folder of the socket.
    return "postgresql:///" + database + "?host=" + m_folder.string() +
           "&port=" + std::to_string(m_port) + "&user=kavo";
}

} // namespace kavo::test
