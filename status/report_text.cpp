/*
 * Builds the report line in two pieces, the identity fields and the viewing record, and joins
 * them. The text values pass through valueOf, which encodes them on request; the numbers need no
 * encoding.
 */
#include "status/report_text.h"

#include "status/query_encoding.h"

#include "status/text_format.h"

namespace kavo::status {

namespace {

constexpr char kIdentityFormat[] = "ID=%s&LRN=%s&LHF=%d&IP=%s&LCD=%s&UCD=%s&TM=%s";
// Its 21 numbers are filled by position: ET, then ten B flags, then ten T times, in the order
// build passes them.
constexpr char kRecordFormat[] =
    "&ET=%d&B1=%d&B2=%d&B3=%d&B4=%d&B5=%d&B6=%d&B7=%d&B8=%d&B9=%d&B10=%d"
    "&T1=%d&T2=%d&T3=%d&T4=%d&T5=%d&T6=%d&T7=%d&T8=%d&T9=%d&T10=%d";

std::string valueOf(std::string_view stored, ReportValues values) {
    return values == ReportValues::QueryEncoded ? query_encoding::encodeValue(stored)
                                                : std::string(stored);
}

// A slot time of 12 gives B=1 beside T=12, and 0 gives 0 for both.
int reached(std::int32_t time) {
    return time != 0 ? 1 : 0;
}

} // namespace

std::string report_text::build(const ReportIdentity& identity, std::int32_t endTime,
                               std::span<const std::int32_t, kTenths> t, ReportValues values) {
    const std::string record =
        formatText(kRecordFormat, int(endTime), reached(t[0]), reached(t[1]), reached(t[2]),
                   reached(t[3]), reached(t[4]), reached(t[5]), reached(t[6]), reached(t[7]),
                   reached(t[8]), reached(t[9]), int(t[0]), int(t[1]), int(t[2]), int(t[3]),
                   int(t[4]), int(t[5]), int(t[6]), int(t[7]), int(t[8]), int(t[9]));
    // The temporary strings live until the whole call is done, so their c_str pointers stay valid
    // while formatText reads them.
    const std::string identityPiece = formatText(
        kIdentityFormat, valueOf(identity.userId, values).c_str(),
        valueOf(identity.lecReqNum, values).c_str(), int(identity.lecHisFlag),
        valueOf(identity.serverIp, values).c_str(), valueOf(identity.lecCode, values).c_str(),
        valueOf(identity.unitCode, values).c_str(), valueOf(identity.time, values).c_str());
    return identityPiece + record;
}

} // namespace kavo::status
