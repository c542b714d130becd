#pragma once
// The command line of kavo-collect.

#include "collector/report_export.h"
#include "collector/report_server.h"

#include <chrono>
#include <optional>
#include <string>

namespace kavo::collector {

constexpr char kDefaultDatabase[] = "kavo-reports.db";

struct CollectOptions {
    enum class Command { Serve, Export, Stats, Help } command = Command::Help;
    ServerOptions server;
    std::string database = kDefaultDatabase;
    ExportFormat format = ExportFormat::Csv;
    std::chrono::milliseconds answerDelay{0};
    // The dashboard's token (serve); without it the dashboard opens only on a loopback listener.
    std::optional<std::string> adminTokenFile;
    // A table of figures (FigureTables) to export instead of the reports, as CSV.
    std::optional<std::string> table;
};

class CollectArguments {
public:
    // The options, or nothing with `error` (a usage message follows it).
    static std::optional<CollectOptions> parse(int argc, char** argv, std::string& error);
    // "ADDR:PORT" ("[v6]:PORT" for IPv6) into `server`.
    static bool parseListen(const std::string& text, ServerOptions& server);
    static const char* usage();
};

} // namespace kavo::collector
