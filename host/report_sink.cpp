/*
 * Runs a collector on the loopback address and hands what it receives to the thread that prints
 * it. The collector's store calls arrived, which queues reports under the mutex and wakes take;
 * take empties the queue in one step. printReport needs no sink: it decodes one report and writes
 * it to the given stream.
 */
#include "host/report_sink.h"

#include "collector/collector.h"
#include "host/ascii_text.h"
#include "host/report_sink_store.h"
#include "platform/base/codepage.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace kavo::host {

namespace {

// Report text as the terminal may show it: control characters (C0, DEL and the C1 range, which
// a terminal would act on) written as \xNN or \u00NN.
std::string printable(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        char escaped[12] = {};
        if (c < 0x20 || c == 0x7F) {
            // Byte 0x1B becomes the four characters \x1B.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        } else if (c == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X",
                          unsigned(static_cast<unsigned char>(utf8[++i])));
        } else {
            out += char(c);
            continue;
        }
        out += escaped;
    }
    return out;
}

} // namespace

std::string percentDecode(const std::string& text) {
    return percentDecoded(text, true);
}

ReportSink::ReportSink() = default;

ReportSink::~ReportSink() {
    // The collector's store refers to this sink, and m_collector is declared before the mutex and
    // queue, so without this call it would outlive them.
    stop();
}

bool ReportSink::start(int port, std::string& error) {
    m_collector = std::make_unique<collector::Collector>(std::make_unique<ReportSinkStore>(*this));
    collector::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = port;
    if (!m_collector->start(options, error)) {
        m_collector.reset();
        return false;
    }
    // Read back because port 0 leaves the choice open until the server listens.
    m_port = m_collector->port();
    return true;
}

void ReportSink::stop() {
    if (m_collector)
        m_collector->stop();
    m_collector.reset();
}

void ReportSink::arrived(std::deque<ReceivedReport> reports) {
    {
        std::lock_guard lock(m_mutex);
        for (ReceivedReport& report : reports)
            m_queue.push_back(std::move(report));
    }
    m_arrived.notify_all();
}

std::deque<ReceivedReport> ReportSink::take(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // Reports already queued are returned without a wait; the predicate keeps a spurious wakeup
    // from ending the wait early.
    if (m_queue.empty() && timeoutMs > 0)
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return !m_queue.empty(); });
    return std::exchange(m_queue, {});
}

void printReport(const ReceivedReport& report, std::FILE* out) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::map<std::string, std::string> byKey;
    std::size_t start = 0;
    // A trailing & still gives a last field: for a=1& the second pass has start 4, equal to the
    // size, and yields an empty key and value.
    while (start <= report.query.size() && !report.query.empty()) {
        std::size_t end = report.query.find('&', start);
        std::string pair =
            report.query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t eq = pair.find('=');
        // Split first and decode afterwards, so that an encoded & or = stays inside its value;
        // control characters are escaped last, because decoding can produce them.
        std::string key = printable(cp949ToUtf8(percentDecode(pair.substr(0, eq))));
        std::string value = eq == std::string::npos
                                ? ""
                                : printable(cp949ToUtf8(percentDecode(pair.substr(eq + 1))));
        fields.emplace_back(key, value);
        // For a repeated key, fields keeps both entries and byKey the last value.
        byKey[key] = value;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (!report.refusedFor.empty()) {
        std::fprintf(out, "refused %s: %s\n",
                     printable(cp949ToUtf8(percentDecode(report.path))).c_str(),
                     printable(report.refusedFor).c_str());
        std::fflush(out);
        return;
    }
    std::fprintf(out, "report %s", printable(cp949ToUtf8(percentDecode(report.path))).c_str());
    if (!report.resentSince.empty())
        std::fprintf(out, " (sent again: waited since %s)", report.resentSince.c_str());
    std::fprintf(out, "\n");
    for (const auto& [key, value] : fields)
        std::fprintf(out, "  %-5s %s\n", key.c_str(), value.c_str());
    bool tenths = true;
    // One missing key among the twenty drops the table; a key with an empty value counts as
    // present.
    for (int n = 1; n <= 10; ++n)
        tenths =
            tenths && byKey.count("B" + std::to_string(n)) && byKey.count("T" + std::to_string(n));
    if (tenths) {
        std::fprintf(out, "  tenth ");
        for (int n = 1; n <= 10; ++n)
            std::fprintf(out, "%6d", n);
        std::fprintf(out, "\n  seen  ");
        for (int n = 1; n <= 10; ++n)
            std::fprintf(out, "%6s", byKey["B" + std::to_string(n)].c_str());
        std::fprintf(out, "\n  at s  ");
        for (int n = 1; n <= 10; ++n)
            std::fprintf(out, "%6s", byKey["T" + std::to_string(n)].c_str());
        std::fprintf(out, "\n");
    }
    std::fflush(out);
}

} // namespace kavo::host
