#pragma once
// A form's data set as a browser of the time sends it: application/x-www-form-urlencoded
// ("name=value&..."; a space as '+', every byte but letters, digits and "*-._" as %XX), the
// text in the page's charset (code page 949 for the Korean names, else as iconv converts it;
// UTF-8 for a UTF-8 or UTF-16 page and where the conversion is not known).

#include <string>
#include <utility>
#include <vector>

namespace kavo::host {

std::string encodeFormData(const std::vector<std::pair<std::string, std::string>>& fields,
                           const std::string& charset);

} // namespace kavo::host
