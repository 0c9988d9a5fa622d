/*
 * Cuts a text into tokens up front and serves them through one cursor. The typed readers all go
 * through NextString, so a token that does not parse is used up as well.
 */
#include "engine/Tokenizer.h"

#include <cstdio>
#include <cstring>

Tokenizer::Tokenizer(const String& text, const char* delimiters)
{
    Split(text, delimiters);
}

void Tokenizer::Split(const String& text, const char* delimiters)
{
    size_t start = text.find_first_not_of(delimiters);
    while (start != String::npos) {
        size_t end = text.find_first_of(delimiters, start);
        tokens.push_back(String(text.substr(start, end == String::npos ? String::npos : end - start)));
        // After the last token end is npos, and a search from there finds nothing, which ends the
        // loop.
        start = text.find_first_not_of(delimiters, end);
    }
}

String Tokenizer::NextString()
{
    int index = cursor++;
    if (index < 0 || index >= GetCount())
        return String();
    return tokens[index];
}

int Tokenizer::NextInt()
{
    int value = 0;
    if (sscanf(NextString().c_str(), "%d", &value) != 1)
        return 0;
    return value;
}

float Tokenizer::NextFloat()
{
    float value = 0.0f;
    if (sscanf(NextString().c_str(), "%f", &value) != 1)
        return 0.0f;
    return value;
}

bool Tokenizer::NextBool()
{
    return NextInt() != 0;
}
