// The browser build reads property lists with its own small XML reader instead of pugixml. Both are
// compiled here: for every plist the build ships and for the awkward cases, they must see the same tree
// (element names, text) and agree on what is not XML.
#define pugi webxml
#include "../../src/platform/web/include/pugixml.hpp"
#undef pugi
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One line per node: depth, element name or "#text", and the element's child_value().
template <class Node>
void dump(Node n, int depth, std::string& out) {
    for (Node c = n.first_child(); c; c = c.next_sibling()) {
        const std::string name = c.name();
        out += std::string(size_t(depth), ' ') + (name.empty() ? "#text" : name) + " [" + c.child_value() + "]\n";
        dump(c, depth + 1, out);
    }
}

template <class Doc>
std::string parse(const std::string& text, bool& ok) {
    Doc doc;
    ok = bool(doc.load_buffer(text.data(), text.size()));
    std::string out;
    if (ok) dump<decltype(doc.first_child())>(doc, 0, out);
    return out;
}

void expectSame(const std::string& text, const std::string& what) {
    bool okOurs = false, okLib = false;
    const std::string ours = parse<webxml::xml_document>(text, okOurs);
    const std::string lib = parse<pugi::xml_document>(text, okLib);
    EXPECT_EQ(okOurs, okLib) << what;
    if (okOurs && okLib) {
        EXPECT_EQ(ours, lib) << what;
    }
}

TEST(PlistReaderParity, EveryShippedPlistReadsTheSame) {
    const char* dir = std::getenv("MOLAROO_ASSETS");
    ASSERT_NE(dir, nullptr) << "MOLAROO_ASSETS names the asset tree";
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".plist") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        expectSame(s.str(), e.path().string());
        ++files;
    }
    EXPECT_GT(files, 10);
}

TEST(PlistReaderParity, AwkwardXmlReadsTheSame) {
    const char* const cases[] = {
        // declaration, document type with an internal subset, comments
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x \"y\">]>\n<!-- a -->\n<plist><dict/></plist>",
        // entities and character references, unknown ones left as written
        "<a><key>&lt;&gt;&amp;&quot;&apos; &#65;&#x42; &#x1F600; &nope; &#xZZ; & b</key></a>",
        // CDATA, whitespace-only text dropped, mixed text kept
        "<a>\n  <b><![CDATA[x < y]]></b>\n  text <c/> more\n</a>",
        // CR LF and lone CR in text
        "<a><b>one\r\ntwo\rthree</b></a>",
        // attributes, with '>' and '/' inside quotes
        "<a x='1>' y=\"/>\"><b z = \"q\"/></a>",
        // errors: a mismatched end, an unclosed element, no root, a stray '<', an unclosed comment
        "x<a/>y<b/>z",
        "<a><b></a></b>", "<a><b></b>", "", "   ", "<a>< b</a>", "<a><!-- x</a>", "<a></a><b></b>",
        "<a><![CDATA[x</a>", "</a>",
    };
    for (const char* c : cases) expectSame(c, c);
}

}  // namespace
