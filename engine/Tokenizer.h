#pragma once

#include "engine/String.h"

#include <vector>

// Splits a text into words at any of the delimiter characters and hands them out in order.
class Tokenizer
{
public:
    Tokenizer() = default;
    Tokenizer(const String& text, const char* delimiters);

    // Appends the tokens of text: every maximal run of non-delimiters, never an empty token.
    void Split(const String& text, const char* delimiters);

    int GetCount() const { return static_cast<int>(tokens.size()); }
    const std::vector<String>& GetTokens() const { return tokens; }
    int GetRemaining() const { return GetCount() - cursor; }
    void Skip(int n) { cursor += n; }

    // Past the last token, and for a token that does not begin with a number: the empty text, 0 or false.
    String NextString();
    int NextInt();
    float NextFloat();
    bool NextBool();

private:
    std::vector<String> tokens;
    int cursor = 0;
};
