#pragma once

#include <cstdlib>
#include <string>

// How often the text was logged: each occurrence counts once, or as often as the count of its line says when
// the log held back its repeats ("text (repeated 3 times)", "text (repeated once)"). Read the log after
// Debug::FlushRepeats, so that the repeats still held back are in it.
inline size_t LogOccurrences(const std::string& log, const std::string& text)
{
    const std::string repeated = " (repeated ";
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        size_t lineEnd = log.find('\n', at);
        std::string rest =
            log.substr(at + text.size(), lineEnd == std::string::npos ? std::string::npos : lineEnd - at - text.size());
        size_t mark = rest.rfind(repeated);
        if (mark == std::string::npos)
            ++count;
        else if (rest.compare(mark, std::string::npos, " (repeated once)") == 0)
            count += 1;
        else
            count += std::strtoul(rest.c_str() + mark + repeated.size(), nullptr, 10);
    }
    return count;
}
