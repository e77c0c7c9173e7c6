#pragma once
// UTF-8 to code points and back, for splitting text into font runs. Malformed bytes become U+FFFD.
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

std::vector<char32_t> Decode(std::string_view s);
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps, size_t begin, size_t end);

}  // namespace eng::utf8
