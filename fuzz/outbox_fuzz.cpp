// Fuzzes the outbox's record reader with any file's bytes. A text read as a record is
// written back to the very same text, and a record written reads back as itself: no other
// text can pass for a report.
#include "status/outbox_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = kavo::status::outbox_record_text::read(text);
    if (!record)
        return 0;
    const auto written = kavo::status::outbox_record_text::write(*record);
    if (!written || *written != text)
        std::abort();
    if (kavo::status::outbox_record_text::read(*written) != record)
        std::abort();
    return 0;
}
