#include "status/report_outbox.h"

#include "platform/base/file_write.h"
#include "platform/win32.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace kavo::status {

namespace {

constexpr char kReportExtension[] = ".report";
constexpr char kTemporaryExtension[] = ".tmp";
constexpr char kDamagedExtension[] = ".damaged";
constexpr char kOutboxExtension[] = ".outbox";
// A report file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
// A temporary file this old belongs to a writer that did not finish.
constexpr auto kStaleTemporary = std::chrono::minutes(1);

constexpr int kStampDigits = 16;
constexpr long long kLastStamp = 9999999999999999LL;

std::atomic<unsigned> g_sequence{0};
std::mutex g_stampMutex;
long long g_lastStamp = 0; // the last stamp this process gave; guarded by g_stampMutex

void debugLine(const std::string& text) {
    OutputDebugStringA(("Report outbox: " + text + "\n").c_str());
}

// The stamp a file name starts with: its 16 leading digits, or nothing.
std::optional<long long> stampOf(const std::string& name) {
    if (name.size() <= std::size_t(kStampDigits) || name[kStampDigits] != '-')
        return std::nullopt;
    long long stamp = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + kStampDigits, stamp);
    if (error != std::errc() || end != name.data() + kStampDigits)
        return std::nullopt;
    return stamp;
}

// The highest stamp of the reports (kept or being written) in `folder`.
long long highestStamp(const fs::path& folder) {
    long long highest = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const auto extension = entry.path().extension();
        if (extension != kReportExtension && extension != kTemporaryExtension)
            continue;
        if (const auto stamp = stampOf(entry.path().filename().string()))
            highest = std::max(highest, *stamp);
    }
    return highest;
}

// "<stamp, 16 digits>-<process>-<sequence>": names sort oldest first. The stamp is the
// wall clock in milliseconds, but never below one past the highest stamp in the folder or
// the last one this process gave, so a clock that steps back cannot put a later report
// before an earlier one.
std::string newName(const fs::path& folder) {
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    long long stamp = 0;
    {
        const std::lock_guard lock(g_stampMutex);
        const long long floor = std::max(highestStamp(folder), g_lastStamp);
        stamp = std::min(std::max(now, floor + 1), kLastStamp);
        g_lastStamp = stamp;
    }
    char name[64];
    std::snprintf(name, sizeof name, "%016lld-%d-%06u", stamp, static_cast<int>(::getpid()),
                  g_sequence++ % 1000000u);
    return name;
}

// Temporary and damaged files end in another extension, so they are neither read as reports nor
// counted in the bounds.
bool isReportFile(const fs::directory_entry& entry) {
    return entry.is_regular_file() && entry.path().extension() == kReportExtension;
}

// The report files of the folder, by name (oldest first).
std::vector<fs::directory_entry> reportFiles(const fs::path& folder) {
    std::vector<fs::directory_entry> files;
    std::error_code error;
    // When the folder does not exist, the iterator sets `error` and equals the end, so the list is
    // empty.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (isReportFile(entry))
            files.push_back(entry);
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    return files;
}

void removeStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != kTemporaryExtension)
            continue;
        std::error_code timeError;
        const auto written = entry.last_write_time(timeError);
        // Younger temporaries stay, since a writer may still be about to rename one.
        if (!timeError && now - written > kStaleTemporary)
            fs::remove(entry.path(), timeError);
    }
}

std::optional<OutboxRecord> readRecord(const fs::directory_entry& entry) {
    std::error_code error;
    const std::uintmax_t size = entry.file_size(error);
    if (error || size > kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return outbox_record_text::read(text);
}

void setAside(const fs::path& file) {
    std::error_code error;
    fs::path kept = file;
    // The extension is appended to the whole name: "a.report" becomes "a.report.damaged", which
    // isReportFile() no longer accepts, so later calls pass it by.
    kept += kDamagedExtension;
    fs::rename(file, kept, error);
    debugLine(file.filename().string() + " is damaged; it is kept as " + kept.filename().string() +
              " and not sent");
}

} // namespace

fs::path ReportOutbox::folderBeside(const fs::path& profilePath) {
    fs::path folder = profilePath;
    folder.replace_extension(kOutboxExtension);
    return folder;
}

std::vector<WaitingReport> ReportOutbox::waiting() const {
    removeStaleTemporaries(m_folder);
    std::vector<WaitingReport> reports;
    for (const auto& entry : reportFiles(m_folder)) {
        if (auto record = readRecord(entry))
            reports.push_back({entry.path(), std::move(*record)});
        else
            setAside(entry.path());
    }
    return reports;
}

std::vector<OutboxRecord> ReportOutbox::peek() const {
    std::vector<OutboxRecord> records;
    for (const auto& entry : reportFiles(m_folder))
        if (auto record = readRecord(entry))
            records.push_back(std::move(*record));
    return records;
}

bool ReportOutbox::add(const OutboxRecord& record) const {
    const auto text = outbox_record_text::write(record);
    std::error_code error;
    fs::create_directories(m_folder, error);
    const std::string name = newName(m_folder);
    const fs::path temporary = m_folder / (name + kTemporaryExtension);
    const fs::path target = m_folder / (name + kReportExtension);
    const bool ok = text && replaceFileDurably(target, temporary, *text);
    if (!ok)
        debugLine("a report could not be kept in " + m_folder.string());
    return ok;
}

void ReportOutbox::remove(const WaitingReport& report) const {
    std::error_code error;
    fs::remove(report.file, error);
}

std::size_t ReportOutbox::enforceBounds() const {
    const auto files = reportFiles(m_folder);
    std::uintmax_t bytes = 0;
    std::vector<std::uintmax_t> sizes;
    for (const auto& entry : files) {
        std::error_code error;
        sizes.push_back(entry.file_size(error));
        bytes += sizes.back();
    }
    std::size_t dropped = 0;
    // `dropped` is both the count and the index of the oldest file left. With 503 small files the
    // first three go. Subtracting the stored sizes brings `bytes` to zero at the last file, which
    // ends the loop at the latest.
    while (files.size() - dropped > kMaxReports || bytes > kMaxBytes) {
        std::error_code error;
        fs::remove(files[dropped].path(), error);
        bytes -= sizes[dropped];
        ++dropped;
    }
    if (dropped)
        debugLine("full (at most " + std::to_string(kMaxReports) + " reports or " +
                  std::to_string(kMaxBytes / (1024 * 1024)) + " MB); dropped the " +
                  std::to_string(dropped) + " oldest");
    return dropped;
}

} // namespace kavo::status
