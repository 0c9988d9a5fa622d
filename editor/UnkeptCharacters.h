#pragma once

#include <string>

// The settings files write a text between double quotes, unescaped, one line a value; the editor shows it in its
// font. The characters of the text that either cannot keep, each named once with its code point ("😀 (U+1F600)"),
// or empty; a U+FFFD that a field holds for a character it could not take is named as that character.
std::string UnkeptCharacters(const std::string& text);
