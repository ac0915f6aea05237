// The reader of font descriptor files: a small command language of words, quoted
// strings and parenthesised lists, commands separated by semicolons (or by unindented
// lines), "#" comments and named values (defines). It cuts a file into commands, turns
// each into a tree of values and hands the tree to the derived class, which executes
// it; the conversions below read a command's parameters with define names replaced.
#pragma once

#include "resources/DataElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class DescParserW
{
public:
    enum : int32_t
    {
        CMDSEP_SEMICOLON = 1, // a semicolon outside quotes ends a command
        CMDSEP_NO_INDENT = 2, // an unindented line begins the next command
    };

    // Lists nested deeper than this are refused ("Lists Nested Too Deeply"): each level
    // is read by a call of its own, and a hostile file must not run the stack out.
    static constexpr int kMaxListDepth = 64;

    DescParserW() = default;
    virtual ~DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;

    // Keeps the message as the error text; always false, so a handler can return it.
    virtual bool Error(const std::wstring& message);
    // The value of the define, looked up upper-cased; null when there is none. The
    // value stays the parser's.
    virtual DataElement* FindDefine(const std::wstring& name);
    // Executes one command: element 0 is the command word, the parameters follow as
    // written. False stops the file.
    virtual bool HandleCommand(const ListDataElement& params) = 0;

    // Reads the file from the file system (UTF-16 after a byte-order mark, else one
    // character per byte) and executes each command; true when every command succeeded.
    // A file that cannot be opened is reported through Error.
    bool LoadDescriptor(const std::string& fileName);
    bool ParseDescriptorLine(const std::wstring& text);
    // Tokenises text from *position on (0 without a position) into list; nested stops
    // at the closing parenthesis. The position is advanced past what was read.
    bool ParseToList(const std::wstring& text, ListDataElement& list, bool nested,
                     size_t* position);

    // A number or a quoted string, as opposed to a define name.
    static bool IsImmediate(const std::wstring& token);
    // The token without its quotes; a doubled quote inside stands for one.
    static std::wstring Unquote(const std::wstring& token);
    // A copy with quotes removed and define names replaced by copies of their values.
    bool ResolveList(const ListDataElement& source, ListDataElement& dest);
    // A printable text: a single value as stored, a list as "(a, b, (c))".
    static std::wstring DataElementToString(const DataElement& source);

    bool DataToString(const DataElement& source, std::wstring& out);
    bool DataToList(const DataElement& source, ListDataElement& out);
    bool DataToStringVector(const DataElement& source, std::vector<std::wstring>& out);
    bool DataToIntVector(const DataElement& source, std::vector<int32_t>& out);
    bool DataToDoubleVector(const DataElement& source, std::vector<double>& out);

    const std::wstring& GetErrorText() const { return mError; }
    int32_t GetCurrentLine() const { return mCurrentLineNum; }
    const std::wstring& GetCurrentCommand() const { return mCurrentLine; }

protected:
    // Reports "Unable to Dereference" for the name and fails.
    bool UndefinedName(const std::wstring& name);
    // The define's list when the value is a single value naming a define; else null.
    const DataElement* DefineOf(const DataElement& source);

    int32_t mCmdSep = CMDSEP_SEMICOLON;
    std::wstring mError;
    int32_t mCurrentLineNum = 0;
    std::wstring mCurrentLine;
    // Keyed by the upper-cased name.
    std::map<std::wstring, std::unique_ptr<DataElement>> mDefineMap;

private:
    // Lists open around the one being read.
    int mListDepth = 0;
};

} // namespace Dudi
