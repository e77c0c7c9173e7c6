#pragma once
// Texts and addresses that come from the maker's servers are outside input: before a text is
// shown it is cut to a length the screen can hold and stripped of what could break the drawing
// or hide its direction; before an address is opened it must be https or a store's own scheme.
#include <cstddef>
#include <string>
#include <string_view>

namespace servertext {

// Valid UTF-8 of at most maxChars code points: invalid bytes become U+FFFD, control characters
// and the direction overrides and isolates are dropped, tabs become spaces. Line feeds are kept
// only when keepLines (a carriage return is dropped either way).
std::string Clean(std::string_view text, std::size_t maxChars, bool keepLines = false);
// Clean, then shaped for display line by line (each line shaped on its own, top to bottom).
// With lineChars, lines longer than that many characters are broken between words first (a word
// longer than a line is cut), since a shaped line can no longer be broken in reading order.
std::string Shaped(std::string_view text, std::size_t maxChars, bool keepLines = false, std::size_t lineChars = 0);

// True for an address that may be opened from a server's answer: https://, or a store's own
// scheme (bazaar:, myket:, market:), and nothing the system's opener would refuse.
bool IsSafeLink(const std::string& url);

// A decimal int32 with nothing else on the line but blanks; false for anything else.
bool ParseInt(std::string_view line, int& out);

// The line without surrounding blanks (ASCII and Unicode spaces).
std::string Trim(std::string_view line);

}  // namespace servertext
