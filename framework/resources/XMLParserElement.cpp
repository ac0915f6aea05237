// The XML reader's tokenizer: characters in, one element out per call.
#include "XMLParser.h"

#include "core/StringHelpers.h"

#include <algorithm>

namespace Dudi
{

namespace
{
bool IsXMLSpace(wchar_t c)
{
    // Tab, line feed, vertical tab, form feed, carriage return and space.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// Every element carries the path of the tags around it, so a path without bound would
// make reading a deeply nested file quadratic in its size.
constexpr size_t kMostSectionLength = 4096;

bool EndsWith(const std::wstring& text, wchar_t c)
{
    return !text.empty() && text.back() == c;
}
} // namespace

bool XMLParser::NextChar(wchar_t& character, bool& error)
{
    // Pushed-back characters come first, the last pushed first; a newline counts a line whichever
    // source gave it.
    error = false;
    if (!mPushedBack.empty())
    {
        character = mPushedBack.back();
        mPushedBack.pop_back();
    }
    else if (!(this->*mReader)(character, error))
        return false;
    if (character == L'\n')
        ++mLineNum;
    return true;
}

bool XMLParser::CloseStartTag(XMLElement* element, std::wstring& attributeName,
                              std::wstring& attributeValue)
{
    // A lone slash after a space, as in <br />, has been read as an attribute name.
    bool selfClosing = attributeName == L"/";
    std::wstring committedAtClose;
    bool committed = false;
    if (!selfClosing && !attributeName.empty())
    {
        // A name still pending at '>' is committed here, with its value or an empty one.
        committedAtClose = XMLDecodeString(attributeName);
        AddAttribute(element, committedAtClose, XMLDecodeString(attributeValue));
        attributeName.clear();
        attributeValue.clear();
        committed = true;
    }
    // A "/" right before the ">" lands in the last value or in the name; either way it
    // closes the tag (and a last value that really ends in "/" loses it too).
    if (committed)
    {
        // After a quoted value the slash lands in the value: in <img src="x"/> the quotes are not
        // stored, so the value is x/ and loses its slash here.
        std::wstring& value = element->mAttributes[committedAtClose];
        if (EndsWith(value, L'/'))
        {
            selfClosing = true;
            value.pop_back();
        }
    }
    else if (EndsWith(element->mValue, L'/'))
    {
        // Without attributes the slash ends the name: <br/> gives br/ and then br.
        selfClosing = true;
        element->mValue.pop_back();
    }

    if (selfClosing)
    {
        const std::wstring endTag = L"</" + element->mValue + L">";
        // The end tag goes on the stack reversed so NextChar pops it in order; the next call
        // returns it as an end element, so a self-closed tag yields a start and an end.
        mPushedBack.insert(mPushedBack.end(), endTag.rbegin(), endTag.rend());
    }
    // The one counts the slash that joins the name to the path.
    if (mSection.size() + 1 + element->mValue.size() > kMostSectionLength)
    {
        Fail(L"Elements Nested Too Deeply");
        return false;
    }
    if (!mSection.empty())
        mSection += L'/';
    mSection += element->mValue;
    return true;
}

bool XMLParser::CloseEndTag(XMLElement* element)
{
    // An end tag with no open tag fails.
    if (mSection.empty())
    {
        Fail(L"Unexpected End");
        return false;
    }
    // Only the last path component is compared: for a/b and </b> the slash is at 1 and the path
    // becomes a; a path of one name becomes empty.
    const size_t slash = mSection.rfind(L'/');
    const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    const std::wstring component = mSection.substr(start);
    if (component != element->mValue)
    {
        Fail(L"End '" + element->mValue + L"' Doesn't Match Start '" + component + L"'");
        return false;
    }
    mSection.erase(slash == std::wstring::npos ? 0 : slash);
    return true;
}

void XMLParser::HandOutSection(XMLElement* element)
{
    std::wstring& section = element->mSection;
    // From one hand-out to the next the path gains or loses one tag at its end, so the
    // shorter of the two is the start of the other.
    const bool asLeft = element == mLastElement && section.data() == mLastSectionData &&
                        section.size() == mLastSectionLength;
    // From a/b to a/b/c three characters are kept and /c appended, two written; from a/b/c back to
    // a/b nothing is written.
    const size_t kept = asLeft ? std::min(section.size(), mSection.size()) : 0;
    section.resize(kept);
    section.append(mSection, kept, std::wstring::npos);
    mSectionCharsWritten += mSection.size() - kept;
    mLastElement = element;
    mLastSectionData = section.data();
    mLastSectionLength = section.size();
}

bool XMLParser::NextElement(XMLElement* element)
{
    for (;;)
    {
        // Handed out before the tag is read, so the section is the path before this element
        // changes it: the parent's path for a start tag, the path still holding the element for an
        // end tag.
        element->mType = XML_NONE;
        HandOutSection(element);
        element->mValue.clear();
        element->mAttributes.clear();
        element->mInstruction.clear();
        // Before any file is opened this is an end of input without an error.
        if (!mFile)
            return false;

        std::wstring attributeName;
        std::wstring attributeValue;
        bool spacePending = false;
        bool inQuotes = false;
        bool quoteClosed = false;
        bool inAttributes = false;
        bool afterEquals = false;
        auto commitAttribute = [&]()
        {
            AddAttribute(element, XMLDecodeString(attributeName), XMLDecodeString(attributeValue));
            attributeName.clear();
            attributeValue.clear();
        };

        bool finished = false;
        while (!finished)
        {
            wchar_t c = 0;
            bool error = false;
            if (!NextChar(c, error))
            {
                // A clean end between elements returns false with type XML_NONE; non-whitespace
                // text after the last tag ends here as an unexpected end.
                if (error)
                    Fail(L"Illegal Character");
                else if (element->mType != XML_NONE)
                    Fail(L"Unexpected End of File");
                return false;
            }

            const XMLElementType type = element->mType;
            // A comment's body gathers in mInstruction until it ends in -->; the outer loop then
            // drops the comment and reads on.
            if (type == XML_COMMENT)
            {
                std::wstring& body = element->mInstruction;
                body += c;
                if (c == L'>' && body.size() >= 3 && body.compare(body.size() - 3, 3, L"-->") == 0)
                {
                    body.erase(body.size() - 3);
                    finished = true;
                }
                continue;
            }
            if (type == XML_INSTRUCTION)
            {
                // The target's name collects in mValue up to the first whitespace and everything
                // after in mInstruction: <?xml version="1.0"?> gives xml and  version="1.0". The
                // ?> is cut from whichever received it.
                std::wstring& target = !element->mInstruction.empty() || IsXMLSpace(c)
                                           ? element->mInstruction
                                           : element->mValue;
                target += c;
                if (c == L'>' && target.size() >= 2 && target[target.size() - 2] == L'?')
                {
                    target.erase(target.size() - 2);
                    finished = true;
                }
                continue;
            }

            const bool inTag = type == XML_START || type == XML_END;
            bool store = false;
            // Quotes toggle quoting and are kept in text but dropped in tags; inside quotes every
            // character is stored. quoteClosed marks a value finished even when empty, as in a="".
            if (c == L'"')
            {
                inQuotes = !inQuotes;
                if (!inQuotes)
                    quoteClosed = true;
                store = !inTag;
            }
            else if (inQuotes)
                store = true;
            else if (c == L'<')
            {
                if (type == XML_TEXT)
                {
                    // The '<' that ends a text run is pushed back to open the next element.
                    mPushedBack.push_back(c);
                    finished = true;
                }
                else if (type == XML_NONE)
                    element->mType = XML_START;
                else
                {
                    Fail(L"Unexpected '<'");
                    return false;
                }
            }
            else if (c == L'>')
            {
                if (type == XML_START)
                    finished = CloseStartTag(element, attributeName, attributeValue);
                else if (type == XML_END)
                    finished = CloseEndTag(element);
                else
                    Fail(L"Unexpected '>'");
                if (!finished)
                    return false;
            }
            else if ((c == L'/' || c == L'?') && type == XML_START && element->mValue.empty())
                element->mType = c == L'/' ? XML_END : XML_INSTRUCTION;
            else if (IsXMLSpace(c))
            {
                // Whitespace is collapsed: a run after stored characters becomes one pending
                // space, written only if another character follows, so "  a \n b  " as text reads
                // "a b".
                if (!element->mValue.empty())
                    spacePending = true;
                // A comment is recognised only when whitespace follows <!--.
                if (type == XML_START && element->mValue == L"!--")
                    element->mType = XML_COMMENT;
            }
            else if (c < 0x20)
            {
                // Other control characters outside quotes are illegal.
                Fail(L"Illegal Character");
                return false;
            }
            else
                store = true;
            if (!store)
                continue;

            if (element->mType == XML_NONE)
                element->mType = XML_TEXT;
            // Text and end-tag names take characters directly, each pending space first.
            if (element->mType != XML_START)
            {
                if (spacePending)
                    element->mValue += L' ';
                spacePending = false;
                element->mValue += c;
                continue;
            }
            // In a start tag a pending space separates parts. The first ends the tag name. Before
            // '=' it is ignored when '=' follows and otherwise commits a valueless name, so <a b
            // c> gives b with an empty value. After '=' it commits the value once one was read.
            if (spacePending)
            {
                if (!inAttributes)
                {
                    inAttributes = true;
                    afterEquals = false;
                }
                else if (!afterEquals)
                {
                    if (c != L'=')
                        commitAttribute();
                }
                else if (!attributeValue.empty() || quoteClosed)
                {
                    commitAttribute();
                    afterEquals = false;
                }
                spacePending = false;
            }
            if (!inAttributes)
                element->mValue += c;
            else if (c == L'=' && !inQuotes)
            {
                // An unquoted '=' starts the value and clears the mark of a closed quote.
                afterEquals = true;
                quoteClosed = false;
            }
            else if (afterEquals)
                attributeValue += c;
            else
                attributeName += c;
        }

        // Entities are decoded once the element is complete, for text as for names.
        element->mValue = XMLDecodeString(element->mValue);
        // Comments are read in full and discarded, and the loop reads the next element into the
        // same structure.
        if (element->mType != XML_COMMENT)
            return true;
    }
}

} // namespace Dudi
