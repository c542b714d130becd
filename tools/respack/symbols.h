#pragma once
// The names that resource files may use for styles, flags and ids, with Windows' values.

#include <map>
#include <string>

namespace kavo::respack {

const std::map<std::string, long long>& styleSymbols();
const std::map<std::string, long long>& idSymbols();
const std::map<std::string, long long>& versionSymbols();

} // namespace kavo::respack
