// Conversions between the Latin-1 bytes the data files hold and UTF-8, used
// only at the edges (widgets, standard output, command-line arguments).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace atacor {

std::string Latin1ToUtf8(const std::string& latin1);
// Characters outside Latin-1 become '?'; invalid UTF-8 bytes are taken as Latin-1.
std::string Utf8ToLatin1(const std::string& utf8);
// True when the bytes hold a well-formed UTF-8 sequence of two or more bytes
// (a lead byte 0xC2 to 0xF4 and its continuation bytes): a text meant to be
// Latin-1 that holds one was almost surely saved as UTF-8 ("Ã­" for "í").
bool HoldsUtf8Sequence(std::string_view bytes);

// The number of characters of a UTF-8 text: its bytes but continuation bytes.
size_t Utf8Length(const std::string& utf8);
// The length in bytes of the UTF-8 character that starts at utf8[at] (1 for
// a byte that starts no valid character, 0 at the end).
size_t Utf8CharacterSize(const std::string& utf8, size_t at);

}  // namespace atacor
