// A small pull reader for the framework's XML files (manifests, level and cell
// configurations). It reads one element per call through the pak file layer, so a file
// comes from the mounted archive when the archive holds it. The file's first bytes
// choose the encoding: a UTF-16 or UTF-8 signature, else one byte per character.
// It does not validate: no document types, CDATA or numeric character references.
#pragma once

#include "XMLElement.h"

#include <string>
#include <vector>

namespace Dudi
{

struct PakFile;

class XMLParser
{
public:
    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Opens the file in text mode; false, with "Unable to open file ..." as the error,
    // when it cannot be opened.
    bool OpenFile(const std::string& fileName);
    // Reads a file that the caller opened through the pak layer (an archive entry, a
    // plain file or bytes in memory); the parser takes it over and closes it. fileName
    // names it in messages. A null file fails as a file that cannot be opened.
    bool OpenFile(PakFile* file, const std::string& fileName);

    // The next element into element; false at the end of the file (error flag clear,
    // element type XML_NONE) or on an error (HasFailed). An element handed back as the
    // last call left it has only the tags opened or closed since written into its
    // section, so a deep file costs time in proportion to its size.
    bool NextElement(XMLElement* element);
    // The characters written into the sections of the elements handed out so far.
    size_t GetSectionCharsWritten() const { return mSectionCharsWritten; }

    bool HasFailed() const { return mHasFailed; }
    std::wstring GetErrorText() const { return mErrorText; }
    int GetCurrentLineNum() const { return mLineNum; }
    std::string GetFileName() const { return mFileName; }

protected:
    // Readers of one character: true with the character, false at the end of the input
    // or, with error set, on an illegal byte sequence.
    using CharReader = bool (XMLParser::*)(wchar_t& character, bool& error);

    void Fail(const std::wstring& errorText);
    void Init();
    void AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);

    bool ReadByteChar(wchar_t& character, bool& error);
    bool ReadUTF8Char(wchar_t& character, bool& error);
    bool ReadUTF16Char(wchar_t& character, bool& error);

private:
    bool ReadByte(unsigned char& byte);
    bool ReadUTF16Unit(wchar_t& unit);
    // The next character: pushed-back ones first, then the file's. False at the end of
    // the input or, with error set, on an illegal sequence.
    bool NextChar(wchar_t& character, bool& error);
    // Closes the start tag of element; false on an error.
    bool CloseStartTag(XMLElement* element, std::wstring& attributeName,
                       std::wstring& attributeValue);
    bool CloseEndTag(XMLElement* element);
    // Sets the element's section to the current path.
    void HandOutSection(XMLElement* element);

    std::string mFileName;
    std::wstring mErrorText;
    int mLineNum = 0;
    PakFile* mFile = nullptr;
    bool mHasFailed = false;
    std::vector<wchar_t> mPushedBack; // the last one pushed is read first
    std::wstring mSection;
    // The element last handed out, and where and how long its section was then.
    const XMLElement* mLastElement = nullptr;
    const wchar_t* mLastSectionData = nullptr;
    size_t mLastSectionLength = 0;
    size_t mSectionCharsWritten = 0;
    CharReader mReader = &XMLParser::ReadByteChar;
    bool mFirstChar = false; // the UTF-8 and UTF-16 readers drop a leading signature
    bool mByteSwap = false;  // big-endian UTF-16
};

} // namespace Dudi
