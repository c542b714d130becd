#pragma once
// Percent-encoding of one value of a request's query. Exactly the bytes that would split the
// request line, inject a header or shift the fields are encoded: blank, "&", "#", "%", "+",
// control characters and every byte above 0x7F (two-byte characters). Every other byte stays
// as it is, so values of plain letters and digits go out unchanged, and a server that
// decodes form-encoded text reads the value as stored.

#include <string>
#include <string_view>

namespace kavo::status {

namespace query_encoding {

bool needsEncoding(unsigned char byte);
// "%XX" with upper-case hexadecimal digits for each byte that needs it.
std::string encodeValue(std::string_view value);

} // namespace query_encoding

} // namespace kavo::status
