// Finding an installed font face by family name through fontconfig. Names the game asks
// for that are not installed ("Arial", "Tahoma", "Arial Unicode MS") resolve to the
// installed face that fontconfig's rules put in their place (Liberation Sans for Arial,
// DejaVu Sans for the others on a Debian system).
#pragma once

#include <string>

namespace Dudi
{

struct SystemFontMatch
{
    std::string mFile;   // the face's font file
    int mIndex = 0;      // the face within the file
    std::string mFamily; // the family that was found, as fontconfig names it
    bool mBold = false;  // the face itself is bold (no emboldening needed)
    bool mItalic = false;
};

// The installed face that best stands for the family in that style; false when
// fontconfig finds no face at all.
bool FindSystemFont(const std::string& family, bool bold, bool italic, SystemFontMatch& match);

} // namespace Dudi
