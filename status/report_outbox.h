#pragma once
// The outbox: the viewing reports whose delivery failed, waiting to be sent again, one file
// per report in a folder beside the application profile. A file is written under a
// temporary name and renamed into place, so a report is either whole in the outbox or not
// in it; a file that is damaged all the same is set aside as NAME.damaged, never sent.
// Bounded to kMaxReports reports and kMaxBytes bytes: beyond that the oldest are dropped,
// with a line of debug output saying so.
//
// Not locked by itself: whoever changes the folder holds its OutboxLock (adding a file
// without it is safe, dropping and removing are not).

#include "status/outbox_record.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kavo::status {

struct WaitingReport {
    std::filesystem::path file;
    OutboxRecord record;
};

class ReportOutbox {
public:
    static constexpr std::size_t kMaxReports = 500;
    static constexpr std::uintmax_t kMaxBytes = 2 * 1024 * 1024;

    explicit ReportOutbox(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    // The outbox of the profile file `profilePath`: "MODULE.ini" has "MODULE.outbox" beside it.
    static std::filesystem::path folderBeside(const std::filesystem::path& profilePath);

    const std::filesystem::path& folder() const { return m_folder; }
    // The sound reports, oldest first; damaged files are set aside on the way.
    std::vector<WaitingReport> waiting() const;
    // The sound reports, oldest first, read without changing the folder (no lock needed).
    std::vector<OutboxRecord> peek() const;
    // Writes the report in (creating the folder); false when it cannot be written.
    bool add(const OutboxRecord& record) const;
    void remove(const WaitingReport& report) const;
    // Drops the oldest reports beyond the bounds; returns how many it dropped.
    std::size_t enforceBounds() const;

private:
    std::filesystem::path m_folder;
};

} // namespace kavo::status
