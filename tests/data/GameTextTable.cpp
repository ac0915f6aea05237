/*
 * Decodes the UTF-16LE text table after its byte-order mark into lines, keying each line by the
 * integer atoi reads from its start and keeping the text after its first space.
 */
#include "GameTextTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace data_testing
{

std::map<int, std::string> ReadGameTexts()
{
    std::ifstream file("data/gametexts.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::map<int, std::string> texts;
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return texts;
    std::string line;
    auto finish = [&]
    {
        // With no space, find gives npos and npos + 1 wraps to 0, so the whole line is kept. A
        // repeated id keeps its last line.
        if (!line.empty())
            texts[std::atoi(line.c_str())] = line.substr(std::min(line.size(), line.find(' ') + 1));
        line.clear();
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    {
        // The low byte comes first, so the bytes 0x41 0x00 give 'A'. An odd trailing byte is
        // skipped.
        const unsigned unit = uint8_t(bytes[i]) | (unsigned(uint8_t(bytes[i + 1])) << 8);
        if (unit == '\n')
            finish();
        else if (unit != '\r')
            line.push_back(unit < 0x80 ? char(unit) : '?');
    }
    finish();
    return texts;
}

} // namespace data_testing
