// The data tests' own reading of the generated text table "data/gametexts.txt".
#pragma once

#include <map>
#include <string>

namespace data_testing
{

// Every text by its id, characters beyond ASCII as '?'; empty unless the file is UTF-16LE
// with a byte-order mark.
std::map<int, std::string> ReadGameTexts();

} // namespace data_testing
