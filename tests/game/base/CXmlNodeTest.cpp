/*
 * Checks LoadXmlFile, the CXmlNode tree it builds and the lookups on that tree. Parameterised
 * cases either compare a one-line rendering of the loaded tree with an expected string, or expect
 * no tree and exactly one log line for a bad file. Every case writes its text into a fresh
 * TempFolder and loads it from there. Further tests hold DeepestElementNesting to the depth of the
 * tree actually built, load a path that differs from the file's in case and separators, and use
 * FindChild, GetChild and FindAttribute on a tree built by hand.
 */
#include "game/base/CXmlNode.h"
#include "game/base/XmlNesting.h"
#include "platform/system/DebugOutput.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace Dudi;
using testing_support::TempFolder;

// "name[attr=value,...](children)" for the whole tree, to compare trees in one line.
std::string Describe(const CXmlNode& node)
{
    std::string text = node.GetName();
    if (!node.GetAttributes().empty())
    {
        text += '[';
        // Attributes are written in their stored order, so the expected strings check document
        // order too; the comma follows every attribute but the last, which is found by pointer
        // comparison with back().
        for (const auto& attribute : node.GetAttributes())
            text += attribute->mName + "=" + attribute->mValue +
                    (attribute == node.GetAttributes().back() ? "" : ",");
        text += ']';
    }
    if (node.GetChildCount() > 0)
    {
        text += '(';
        for (unsigned i = 0; i < node.GetChildCount(); ++i)
        {
            const CXmlNode* child = node.GetChild(int(i));
            // Every child at every depth must point back at this node; a wrong parent fails the
            // test without changing the returned text.
            EXPECT_EQ(child->GetParent(), &node);
            // Siblings are separated by one space: Y and Z under X give X[k=v](Y Z).
            text += (i ? " " : "") + Describe(*child);
        }
        text += ')';
    }
    return text;
}

// One file's text and the Describe string its tree must give; name becomes the suffix of the
// test's name.
struct TreeCase
{
    const char* name;
    std::string xml;
    std::string tree;
};

class XmlTreeTest : public testing::TestWithParam<TreeCase>
{
};

TEST_P(XmlTreeTest, KeepsElementsAndAttributesInDocumentOrder)
{
    TempFolder folder;
    // Write returns the path of the file it created, and that path is what gets loaded.
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(folder.Write("t.xml", GetParam().xml));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(Describe(*root), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(
    Files, XmlTreeTest,
    testing::Values(
        TreeCase{"Nested",
                 "<Root_Element b=\"2\" a=\"1\"><X k=\"v\"><Y/><Z/></X><W/></Root_Element>",
                 "Root_Element[b=2,a=1](X[k=v](Y Z) W)"},
        // Text is dropped: a phrase with text is a node without children.
        TreeCase{"TextDropped", "<R>lead<Phrase id=\"3\">Hello there</Phrase>tail</R>",
                 "R(Phrase[id=3])"},
        // Comments, a declaration and unknown nodes shift no element index.
        TreeCase{"CommentsSkipped",
                 "<?xml version=\"1.0\"?>\n<!-- head -->\n<R><!-- c --><A/><!-- d --><B/>"
                 "<!DOCTYPE x><C/></R>",
                 "R(A B C)"},
        TreeCase{"EmptyRoot", "<Root_Element/>", "Root_Element"},
        // Elements after the root element join it after its own children.
        TreeCase{"SiblingsOfTheRootBecomeChildren", "<R><A/></R><!-- x --><S n=\"1\"><T/></S><U/>",
                 "R(A S[n=1](T) U)"},
        TreeCase{"EntitiesDecoded", "<R v=\"a&lt;b&amp;c&quot;\"/>", "R[v=a<b&c\"]"},
        // Bytes stay bytes: UTF-8 is not decoded and Latin-1 is not re-encoded.
        // Line ends read as TinyXML reads them from a file: CR LF and CR become LF.
        TreeCase{"LineEnds", "<R\r\na=\"1\r\n2\r3\"\r/>", "R[a=1\n2\n3]"},
        TreeCase{"BytesKept", "<R u=\"\xC3\xA9\" l=\"\xE9\"/>", "R[u=\xC3\xA9,l=\xE9]"}),
    [](const testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

struct NullCase
{
    const char* name;
    std::string xml;
    const char* fault;
};

class XmlNullTest : public testing::TestWithParam<NullCase>
{
};

// depth openings, then depth closings: Nested(2, "<a>", "</a>") gives <a><a></a></a>.
std::string Nested(size_t depth, const std::string& open, const std::string& close)
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += open;
    for (size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST_P(XmlNullTest, GivesNoTreeAndLogsOneLineNamingTheFileAndTheFault)
{
    TempFolder folder;
    std::string log;
    // Every debug line goes into log while the file loads; the sink is cleared before the checks
    // so that no later line reaches this local.
    platform::SetDebugSink([&](const std::string& line) { log += line; });
    const std::string path = folder.Write("t.xml", GetParam().xml);
    EXPECT_EQ(LoadXmlFile(path), nullptr);
    platform::SetDebugSink(nullptr);
    // "XML file " is nine characters, so the path must follow it directly; if either string is
    // missing, find gives npos and the two sides differ.
    EXPECT_EQ(log.find(path), log.find("XML file ") + 9) << log;
    EXPECT_NE(log.find(GetParam().fault), std::string::npos) << log;
    // Exactly one newline, and it ends the log, so the fault is reported on a single line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.back(), '\n');
}

// Utf16 is built with an explicit length of 8 because its text holds zero bytes that would end a
// plain literal. The deep cases nest 60000 levels against the 200 named in the message, with
// closing tags hidden in attribute values, comments, CDATA or declarations. Huge holds 5 << 20 =
// 5242880 spaces, past the 4194304 bytes (4 << 20) that the message names.
INSTANTIATE_TEST_SUITE_P(
    Files, XmlNullTest,
    testing::Values(NullCase{"Empty", "", "not well-formed"},
                    NullCase{"OnlySpaces", " \n\t ", "not well-formed"},
                    NullCase{"SyntaxError", "<R><A></R>", "not well-formed"},
                    NullCase{"Truncated", "<R><A x=\"1", "not well-formed"},
                    NullCase{"NoElement", "<?xml version=\"1.0\"?><!-- nothing -->", "no element"},
                    // TinyXML's legacy encoding does not know the UTF-8 signature.
                    NullCase{"Utf8Signature", "\xEF\xBB\xBF<R/>", "not well-formed"},
                    NullCase{"Utf16", std::string("<\0R\0/\0>\0", 8), "no element"},
                    // TinyXML refuses an attribute given twice.
                    NullCase{"DuplicateAttribute", "<R a=\"1\" a=\"2\"/>", "not well-formed"},
                    // Each of these would take TinyXML's recursion past the stack.
                    NullCase{"DeepElements", Nested(60000, "<a>", "</a>"), "more than 200 deep"},
                    NullCase{"DeepBehindFalseEnds",
                             Nested(60000, "<a k=\"/></a>\" j='</a>'><!-- </a> --><![CDATA[</a>]]>",
                                    "</a>"),
                             "more than 200 deep"},
                    NullCase{"DeepBehindDeclarations",
                             Nested(60000, "<?xml version=\"</a>/>\"?><!x><a>", "</a>"),
                             "more than 200 deep"},
                    NullCase{"Huge", "<R>" + std::string(5 << 20, ' ') + "</R>",
                             "larger than 4194304 bytes"}),
    [](const testing::TestParamInfo<NullCase>& info) { return info.param.name; });

// Whatever the markup hides its ends in, the count is never below the depth TinyXML builds.
TEST(XmlTree, NestingCountIsNeverBelowTheTreeTinyXmlBuilds)
{
    // Each pair is one level whose markup puts something in the way of a plain count: an end tag
    // inside a quoted value, comment, CDATA, declaration or DOCTYPE, a space before the closing >,
    // an unquoted attribute with loose text, or a non-ASCII name byte.
    const std::pair<std::string, std::string> levels[] = {
        {"<a>", "</a>"},
        {"<a k=\"/></a>\">", "</a >"},
        {"<a k = '</a>'>", "</a>"},
        {"<a><!-- </a> -->", "</a>"},
        {"<a><![CDATA[</a>]]>", "</a>"},
        {"<?XML version=\"</a>\" other=\"x\"?><a>", "</a>"},
        {"<a><!DOCTYPE \"<b>\">", "</a>"},
        {"<_a k=v>text > ", "</_a>"},
        {"<\xE9>", "</\xE9>"},
    };
    for (const auto& level : levels)
    {
        for (size_t depth : {1, 2, 5})
        {
            TempFolder folder;
            const std::string text = Nested(depth, level.first, level.second);
            const std::unique_ptr<CXmlNode> root = LoadXmlFile(folder.Write("t.xml", text));
            ASSERT_TRUE(root) << text;
            // built counts the root plus each first child down the chain, so it is the depth of
            // the tree that was loaded.
            size_t built = 1;
            for (const CXmlNode* node = root.get(); node->GetChildCount() > 0;
                 node = node->GetChild(0))
                ++built;
            // For every markup and each depth of 1, 2 and 5, the count must equal that depth
            // exactly, not merely reach it.
            EXPECT_EQ(DeepestElementNesting(text, 100), built) << text;
        }
    }
}

TEST(XmlTree, MissingFileOrFolderGivesNoTreeAndPathsAreResolvedLikeEveryPlainFile)
{
    TempFolder folder;
    // A missing file and a folder given in place of a file both give no tree.
    EXPECT_EQ(LoadXmlFile(folder.Path() + "missing.xml"), nullptr);
    EXPECT_EQ(LoadXmlFile(folder.Path()), nullptr);
    folder.Write("data/cells/rak.xml", "<Root_Element name=\"rak\"/>");
    // The file was written as data/cells/rak.xml; loading Data\Cells\RAK.xml must still find it,
    // so case and backslashes are resolved.
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(folder.Path() + "Data\\Cells\\RAK.xml");
    ASSERT_TRUE(root);
    EXPECT_EQ(Describe(*root), "Root_Element[name=rak]");
}

TEST(XmlTree, LookupsByIndexAndName)
{
    // A default node has an empty name and no children, and index 0 is then out of range.
    CXmlNode root;
    EXPECT_EQ(root.GetName(), "");
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(root.GetChild(0), nullptr);

    CXmlNode* first = root.AddChild("Level");
    CXmlNode* second = root.AddChild("level");
    CXmlNode* third = root.AddChild("Level");
    EXPECT_EQ(first->GetParent(), &root);
    EXPECT_EQ(root.GetChildCount(), 3u);
    // Indexes below 0 or at the count give null rather than failing.
    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_EQ(root.GetChild(3), nullptr);
    EXPECT_EQ(root.GetChild(2), third);
    // Exact, case-sensitive, first match.
    EXPECT_EQ(root.FindChild("Level"), first);
    EXPECT_EQ(root.FindChild("level"), second);
    EXPECT_EQ(root.FindChild("LEVEL"), nullptr);
    EXPECT_EQ(root.FindChild("Lev"), nullptr);
    EXPECT_EQ(root.FindChild(nullptr), nullptr);

    CXmlAttribute* x = first->AddAttribute("x", "10");
    // A second x is added beside the first; lookups return the first one, with its value 10.
    first->AddAttribute("x", "20");
    EXPECT_EQ(first->FindAttribute("x"), x);
    EXPECT_EQ(first->FindAttribute("x")->mValue, "10");
    EXPECT_EQ(first->FindAttribute("X"), nullptr);
    EXPECT_EQ(first->FindAttribute(nullptr), nullptr);
    EXPECT_EQ(second->FindAttribute("x"), nullptr);
}

} // namespace
