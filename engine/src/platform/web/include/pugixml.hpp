// The part of the pugixml interface the engine's property-list readers use, for the browser build, which
// has no pugixml library to link: a small non-validating XML reader that keeps elements and their text.
// It follows the library's default parse: comments, processing instructions and the document type are
// skipped, whitespace-only text is dropped, entities and character references are decoded, CDATA is text.
#pragma once
#include <cstddef>
#include <cstring>
#include <deque>
#include <string>

namespace pugi {

// load_buffer() accepts an encoding and parse options but reads neither: bytes are taken as they
// come, with no conversion, and character references are written as UTF-8.
enum xml_encoding { encoding_auto, encoding_utf8 };
constexpr unsigned int parse_default = 0;

enum xml_parse_status { status_ok, status_end_element_mismatch, status_unrecognized_tag, status_bad_pcdata,
                        status_bad_start_element, status_bad_end_element, status_no_document_element };

// offset is the byte position where reading stopped, counted from the start of the buffer. After
// success it equals the buffer's size.
struct xml_parse_result {
    xml_parse_status status = status_ok;
    std::ptrdiff_t offset = 0;
    explicit operator bool() const { return status == status_ok; }
    const char* description() const {
        switch (status) {
            case status_ok: return "No error";
            case status_end_element_mismatch: return "Start-end tags mismatch";
            case status_unrecognized_tag: return "Unrecognized tag";
            case status_bad_pcdata: return "Error parsing PCDATA section";
            case status_bad_start_element: return "Error parsing start element tag";
            case status_bad_end_element: return "Error parsing end element tag";
            case status_no_document_element: return "No document element found";
        }
        return "Unknown error";
    }
};

namespace detail {
// Nodes are linked by plain pointers and owned by the document's deque, so nothing here frees
// them. Children form a single list in document order, and lastChild lets append() add to its end
// without walking it. The document's root also has an empty name, but no parent.
struct Node {
    std::string name;   // empty for text
    std::string value;  // text
    Node* firstChild = nullptr;
    Node* lastChild = nullptr;
    Node* next = nullptr;
    Node* parent = nullptr;
};
}  // namespace detail

// Holds only a pointer. When it comes from a text node, it stays valid until the document is
// loaded again or destroyed.
class xml_text {
public:
    explicit xml_text(const char* value) : value_(value) {}
    const char* get() const { return value_; }

private:
    const char* value_;
};

// A handle on a node that it does not own, cheap to copy. An empty handle answers with "" or
// another empty handle, so a chain such as doc.child("a").child("b") needs one test at its end.
// Loading the document again or destroying it leaves older handles dangling.
class xml_node {
public:
    xml_node() = default;
    explicit xml_node(detail::Node* n) : n_(n) {}
    explicit operator bool() const { return n_ != nullptr; }
    bool operator!() const { return n_ == nullptr; }

    const char* name() const { return n_ ? n_->name.c_str() : ""; }
    xml_node first_child() const { return xml_node(n_ ? n_->firstChild : nullptr); }
    xml_node next_sibling() const { return xml_node(n_ ? n_->next : nullptr); }
    xml_node child(const char* name) const {
        // Only direct children are looked at, and the first match in document order wins. An empty
        // handle starts the loop at null and falls through to the empty result.
        for (detail::Node* c = n_ ? n_->firstChild : nullptr; c; c = c->next)
            if (c->name == name) return xml_node(c);
        return {};
    }
    xml_node next_sibling(const char* name) const {
        for (detail::Node* c = n_ ? n_->next : nullptr; c; c = c->next)
            if (c->name == name) return xml_node(c);
        return {};
    }
    // The first text child's value, or "".
    const char* child_value() const {
        // Only the first piece of text is returned, not a joined string. A comment or CDATA
        // section splits text into separate nodes, so for <a>ab<!--x-->cd</a> this gives "ab".
        for (detail::Node* c = n_ ? n_->firstChild : nullptr; c; c = c->next)
            if (c->name.empty()) return c->value.c_str();
        return "";
    }
    xml_text text() const { return xml_text(child_value()); }

protected:
    detail::Node* n_ = nullptr;
};

// Owns the whole tree and is itself the handle on the unnamed root. Copying is forbidden because
// the copied pointers would still lead into the other document's nodes.
class xml_document : public xml_node {
public:
    xml_document() { n_ = &nodes_.emplace_back(); }
    xml_document(const xml_document&) = delete;
    xml_document& operator=(const xml_document&) = delete;

    // Replaces the current tree. Names and text are copied into the nodes, so the buffer may be
    // freed after the call, and it needs no terminating zero because reading goes by size.
    xml_parse_result load_buffer(const void* contents, std::size_t size, unsigned int = parse_default,
                                 xml_encoding = encoding_auto) {
        nodes_.clear();
        n_ = &nodes_.emplace_back();
        const char* s = static_cast<const char*>(contents);
        Reader r{s, s + size, s};
        xml_parse_result res;
        res.status = parse(r);
        res.offset = r.p - s;
        // A failed load falls back to a bare root, so callers never see a half-built tree. The
        // offset was taken before this and still tells where the trouble was.
        if (res.status != status_ok) {
            nodes_.clear();
            n_ = &nodes_.emplace_back();
        }
        return res;
    }

private:
    struct Reader {
        const char* begin;
        const char* end;
        const char* p;
        // The remaining length is compared first, so memcmp cannot read beyond the end of the
        // buffer.
        bool at(const char* lit) const {
            const std::size_t n = std::strlen(lit);
            return std::size_t(end - p) >= n && std::memcmp(p, lit, n) == 0;
        }
        // Leaves p just behind the literal when it is found. Otherwise p ends up at the end of the
        // buffer, and the reported offset is then the buffer's size.
        bool skipPast(const char* lit) {
            const std::size_t n = std::strlen(lit);
            for (; std::size_t(end - p) >= n; ++p)
                if (std::memcmp(p, lit, n) == 0) {
                    p += n;
                    return true;
                }
            p = end;
            return false;
        }
    };

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Names are defined by what ends them, so ':', '-' and the bytes of UTF-8 letters all pass;
    // the stricter name rules of XML are not checked.
    static bool isNameChar(char c) {
        return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
    }

    // Writes one to four bytes depending on the size of the code point: 0x20AC becomes E2 82 AC.
    // Values from 0x110000 up add nothing, so such a reference disappears from the text.
    static void appendUtf8(std::string& out, unsigned long cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x110000) {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // Text up to the next '<', entities decoded; an entity that is not understood stays as written.
    static std::string decodeText(const char* a, const char* b) {
        std::string out;
        out.reserve(std::size_t(b - a));
        while (a < b) {
            if (*a != '&') {
                if (*a == '\r') {  // line ends become '\n'
                    out += '\n';
                    if (a + 1 < b && a[1] == '\n') ++a;
                } else {
                    out += *a;
                }
                ++a;
                continue;
            }
            // The search covers the rest of the text, so a lone '&' may pair with a distant ';'.
            // In "a & b; c" the name is " b", which matches nothing, and the '&' stays as a plain
            // character. With no ';' at all the name is empty and ends the same way.
            const char* semi = static_cast<const char*>(std::memchr(a, ';', std::size_t(b - a)));
            const std::string ent = semi ? std::string(a + 1, semi) : std::string();
            if (ent == "lt") out += '<';
            else if (ent == "gt") out += '>';
            else if (ent == "amp") out += '&';
            else if (ent == "quot") out += '"';
            else if (ent == "apos") out += '\'';
            else if (ent.size() > 1 && ent[0] == '#') {
                const bool hex = ent[1] == 'x';
                char* stop = nullptr;
                // "#65" is read as decimal and "#x41" as hexadecimal, and both give 'A'.
                const unsigned long cp = std::strtoul(ent.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
                // Characters left after the number, as in "#12z", or no digits after the 'x' make
                // it no reference. Only the '&' is then written, and the rest passes through the
                // loop as ordinary text.
                if (!stop || *stop || ent.size() == (hex ? 2u : 1u)) {
                    out += '&';
                    ++a;
                    continue;
                }
                appendUtf8(out, cp);
            } else {
                out += '&';
                ++a;
                continue;
            }
            // Reading goes on behind the ';' and decoded output is not looked at again, so
            // "&amp;lt;" becomes "&lt;" and not '<'.
            a = semi + 1;
        }
        return out;
    }

    detail::Node* append(detail::Node* parent) {
        // emplace_back on a deque does not move the elements already there, so the pointers
        // between nodes stay valid as the tree grows. A vector would break them.
        detail::Node* c = &nodes_.emplace_back();
        c->parent = parent;
        if (parent->lastChild) parent->lastChild->next = c;
        else parent->firstChild = c;
        parent->lastChild = c;
        return c;
    }

    void addText(detail::Node* parent, std::string text) {
        bool blank = true;
        for (char c : text)
            if (!isSpace(c)) blank = false;
        // The test sees decoded text, so a run made only of references to spaces is dropped too.
        // An empty string counts as blank.
        if (blank || parent == n_) return;  // text outside the root element is not kept
        append(parent)->value = std::move(text);
    }

    // cur is the innermost open element: a start tag moves it down and an end tag moves it back to
    // the parent. Nesting is followed by these pointers and not by recursion, so deep documents do
    // not use up the stack.
    xml_parse_status parse(Reader& r) {
        detail::Node* cur = n_;
        bool sawElement = false;
        while (r.p < r.end) {
            if (*r.p != '<') {
                const char* a = r.p;
                while (r.p < r.end && *r.p != '<') ++r.p;
                addText(cur, decodeText(a, r.p));
                continue;
            }
            // The order of these tests matters: comments and CDATA also begin with "<!", and would
            // be taken for a document type if that test came first.
            if (r.at("<!--")) {
                if (!r.skipPast("-->")) return status_bad_pcdata;
            } else if (r.at("<![CDATA[")) {
                const char* a = r.p + 9;
                r.p = a;
                if (!r.skipPast("]]>")) return status_bad_pcdata;
                // The opening mark is 9 characters long, and p now stands behind the 3 of the
                // closing mark. The content is stored as written, without decoding, and is kept
                // even when it is blank, unlike text that goes through addText().
                if (cur != n_) append(cur)->value.assign(a, r.p - 3);
            } else if (r.at("<?")) {
                if (!r.skipPast("?>")) return status_bad_pcdata;
            } else if (r.at("<!")) {
                // A document type declaration, with any internal subset in brackets.
                int depth = 0;
                // A '>' inside brackets does not end the declaration: in <!DOCTYPE a [<!ENTITY b
                // "c">]> the first '>' is met at depth 1 and passed over. Entities declared there
                // are not recorded, so uses of them stay as written.
                for (r.p += 2; r.p < r.end; ++r.p) {
                    if (*r.p == '[') ++depth;
                    else if (*r.p == ']') --depth;
                    else if (*r.p == '>' && depth <= 0) break;
                }
                if (r.p >= r.end) return status_unrecognized_tag;
                ++r.p;
            } else if (r.at("</")) {
                r.p += 2;
                const char* a = r.p;
                while (r.p < r.end && isNameChar(*r.p)) ++r.p;
                const std::string name(a, r.p);
                while (r.p < r.end && isSpace(*r.p)) ++r.p;
                if (r.p >= r.end || *r.p != '>') return status_bad_end_element;
                // Comparing with the root first catches an end tag when nothing is open. p goes
                // back to the start of the name so that the offset points at the wrong tag.
                if (cur == n_ || cur->name != name) {
                    r.p = a;
                    return status_end_element_mismatch;
                }
                ++r.p;
                cur = cur->parent;
            } else {
                ++r.p;
                const char* a = r.p;
                while (r.p < r.end && isNameChar(*r.p)) ++r.p;
                // A '<' followed by a space, by another mark or by the end of the buffer has no
                // name and is refused before a node is made.
                if (r.p == a) return status_unrecognized_tag;
                detail::Node* el = append(cur);
                el->name.assign(a, r.p);
                sawElement = true;
                // Attributes are read past and not kept.
                bool closed = false;
                while (r.p < r.end) {
                    char c = *r.p;
                    if (c == '"' || c == '\'') {
                        // A quoted value is jumped over as a whole, so the '>' in b="x>y" does not
                        // end the tag.
                        const char* q = static_cast<const char*>(std::memchr(r.p + 1, c, std::size_t(r.end - r.p - 1)));
                        if (!q) {
                            r.p = r.end;
                            break;
                        }
                        r.p = q + 1;
                    } else if (c == '/' && r.p + 1 < r.end && r.p[1] == '>') {
                        r.p += 2;
                        closed = true;
                        break;
                    } else if (c == '>') {
                        ++r.p;
                        // Only this form opens the element. After "/>" cur stays where it was, so
                        // what follows becomes a sibling and not a child.
                        cur = el;
                        closed = true;
                        break;
                    } else if (c == '<') {
                        return status_bad_start_element;
                    } else {
                        ++r.p;
                    }
                }
                if (!closed) return status_bad_start_element;
            }
        }
        // Elements still open at the end of the buffer are an error. An empty buffer, or one with
        // only comments and text, passes this test and fails the next one.
        if (cur != n_) return status_end_element_mismatch;
        if (!sawElement) return status_no_document_element;
        return status_ok;
    }

    std::deque<detail::Node> nodes_;
};

}  // namespace pugi
