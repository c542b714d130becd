/*
 * Wires a Dashboard into the server as a page handler. make() settles the admin token, builds one
 * Dashboard and wraps it in a callable that declines foreign paths with nullopt; reportsCsv() is
 * the callback behind its full CSV.
 */
#include "collector/dashboard_hook.h"

#include "collector/dashboard.h"

#include <cstdio>
#include <cstdlib>

namespace kavo::collector {

bool DashboardHook::reportsCsv(const std::string& database, std::string& out, std::string& error) {
    std::unique_ptr<ReportStore> store = makeReportStore(database);
    if (!store->open(error))
        return false;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) {
        error = "out of memory";
        return false;
    }
    // The result is kept until the stream is closed and the buffer freed, so a failed export
    // cleans up the same way.
    const bool written = ReportExport::write(*store, ExportFormat::Csv, memory, error);
    // The buffer and size are final only after the close, and the buffer then belongs to this
    // function, so the order is close, copy, free.
    std::fclose(memory);
    out.assign(buffer, size);
    std::free(buffer);
    return written;
}

std::optional<PageHandler> DashboardHook::make(const CollectOptions& options, std::string& error) {
    std::optional<std::string> token;
    if (options.adminTokenFile) {
        std::string read;
        // An unreadable token file stops the setup instead of going on without a token.
        if (!AdminAccess::readTokenFile(*options.adminTokenFile, read, error))
            return std::nullopt;
        token = std::move(read);
    }
    const std::string database = options.database;
    // Shared, so copies of the handler use the same Dashboard with its one mutex and connection.
    // The path is captured by value and does not depend on options staying alive.
    auto dashboard = std::make_shared<Dashboard>(
        database, AdminAccess(token, AdminAccess::isLoopback(options.server.address)),
        [database](std::string& out, std::string& failure) {
            return reportsCsv(database, out, failure);
        });
    return PageHandler([dashboard](std::string_view path, std::string_view query,
                                   std::string_view authorization) -> std::optional<Page> {
        if (!Dashboard::owns(path))
            return std::nullopt;
        return dashboard->answer({path, query, authorization});
    });
}

} // namespace kavo::collector
