/*
 * Turns the command line of kavo-collect into a CollectOptions. parse() reads the command first,
 * then the rest as pairs of option and value, and accepts a pair only if it fits that command;
 * parseListen() splits the listening address for it. Each failure sets the error text and returns
 * nothing, so options read before the mistake are never handed out.
 */
#include "collector/collect_options.h"

#include "collector/figure_tables.h"
#include "collector/report_parser.h"

namespace kavo::collector {

const char* CollectArguments::usage() {
    return "usage: kavo-collect serve [--listen ADDR:PORT] [--path PATH] [--db "
           "FILE|postgresql://...]\n"
           "       kavo-collect export [--db FILE|postgresql://...] --format csv|json\n"
           "       kavo-collect export [--db FILE|postgresql://...] --table NAME\n"
           "       kavo-collect stats [--db FILE|postgresql://...]\n"
           "\n"
           "  serve    take viewing reports over HTTP and store each one exactly once\n"
           "  export   write every stored report once, to standard output\n"
           "  stats    print the lecture and unit tables (reach per tenth as shaded cells)\n"
           "  --listen ADDR:PORT   where to listen (default 127.0.0.1:8080; port 0 picks one)\n"
           "  --path PATH          take reports only at this path (default: any path)\n"
           "  --db FILE            an SQLite file (default kavo-reports.db in the current folder)\n"
           "  --db postgresql://...  a PostgreSQL database (libpq address); several collectors\n"
           "                       may share it\n"
           "  --format csv|json    the export's format\n"
           "  --table NAME         export a table of figures as CSV instead: lectures, units,\n"
           "                       tenths, viewers or viewer-units\n"
           "  --admin-token-file FILE  the dashboard (/kavo/) asks for the token on the file's\n"
           "                       first line; without it the dashboard opens only when\n"
           "                       listening on a loopback address\n"
           "  --answer-delay MS    hold each answer MS milliseconds after its commit (fault "
           "drills)\n";
}

bool CollectArguments::parseListen(const std::string& text, ServerOptions& server) {
    // The last colon separates the port, because an IPv6 address has colons of its own. A text
    // such as ":8080" is refused: the address can't be left out.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    // "[::1]:8080" is cut to "[::1]" above and stored as "::1", without the brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::optional<std::int32_t> port = ReportParser::plainDecimal(text.substr(colon + 1));
    // Port 0 passes, and 65535 is the highest accepted. server is written only after this check,
    // so a refused text leaves it as it was.
    if (!port || *port < 0 || *port > 65535)
        return false;
    server.address = host;
    server.port = *port;
    return true;
}

std::optional<CollectOptions> CollectArguments::parse(int argc, char** argv, std::string& error) {
    CollectOptions options;
    if (argc < 2) {
        error = "no command";
        return std::nullopt;
    }
    const std::string command = argv[1];
    if (command == "serve") {
        options.command = CollectOptions::Command::Serve;
    } else if (command == "export") {
        options.command = CollectOptions::Command::Export;
    } else if (command == "stats") {
        options.command = CollectOptions::Command::Stats;
    } else if (command == "--help" || command == "-h" || command == "help") {
        // Command::Help is the default in CollectOptions, so the untouched options already say
        // help; whatever follows on the command line isn't looked at.
        return options;
    } else {
        error = "unknown command " + command;
        return std::nullopt;
    }
    // options.format starts as Csv, so its value can't show whether --format was given; this flag
    // can.
    bool formatGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last word without one fails before its name is looked
        // at: "serve --help" answers "--help needs a value".
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        // The command is part of the conditions below, so an option of another command, such as
        // --listen with export, falls through to the final "unexpected" error. So does an empty
        // --db or a --path without a leading slash. When an option is repeated, its last value
        // stands.
        const bool serving = options.command == CollectOptions::Command::Serve;
        const bool exporting = options.command == CollectOptions::Command::Export;
        if (arg == "--db" && !value.empty()) {
            options.database = value;
        } else if (arg == "--listen" && serving) {
            if (!parseListen(value, options.server)) {
                error = "--listen takes ADDR:PORT, not " + value;
                return std::nullopt;
            }
        } else if (arg == "--path" && serving && value.starts_with('/')) {
            options.server.path = value;
        } else if (arg == "--answer-delay" && serving) {
            const std::optional<std::int32_t> ms = ReportParser::plainDecimal(value);
            // Zero is accepted and means no delay, the same as leaving the option out.
            if (!ms || *ms < 0) {
                error = "--answer-delay takes milliseconds";
                return std::nullopt;
            }
            options.answerDelay = std::chrono::milliseconds(*ms);
        } else if (arg == "--admin-token-file" && serving && !value.empty()) {
            options.adminTokenFile = value;
        } else if (arg == "--table" && exporting) {
            if (!FigureTables::isName(value)) {
                error = "--table takes lectures, units, tenths, viewers or viewer-units";
                return std::nullopt;
            }
            options.table = value;
        } else if (arg == "--format" && exporting && (value == "csv" || value == "json")) {
            options.format = value == "csv" ? ExportFormat::Csv : ExportFormat::Json;
            formatGiven = true;
        } else {
            error = "unexpected " + arg + " " + value;
            return std::nullopt;
        }
    }
    // Only export has something it must be given; serve and stats run on the defaults. Giving both
    // --format and --table is accepted, and both are then set in the options.
    if (options.command == CollectOptions::Command::Export && !formatGiven && !options.table) {
        error = "export needs --format csv|json or --table NAME";
        return std::nullopt;
    }
    return options;
}

} // namespace kavo::collector
