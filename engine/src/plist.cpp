/*
 * Reads XML property lists into Value trees and writes a ValueMap back out, both through pugixml.
 * Reading runs from the file's text through parsePlistString, which settles on one root element,
 * to readValue, which recurses through readDict and readArray. A failure at any depth discards the
 * whole tree, so callers never get part of a file. Writing builds the document and its text in
 * memory first, so a value that cannot be written fails before the file is touched.
 */
#include "engine/plist.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "engine/file_utils.h"
#include "engine/trace.h"

namespace bw {

namespace {

// Deeper nesting than any real property list; the limit keeps a hostile file from exhausting the
// stack of the recursive reader and writer.
constexpr int kMaxDepth = 200;

bool isBlank(const char* s) {
    // The cast matters: isspace is undefined for a negative char, which UTF-8 bytes can be. An
    // empty string counts as blank.
    for (; *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s))) return false;
    return true;
}

// All the character data of an element, which pugixml may split around comments or CDATA.
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// textOf joins only direct text children, so without this check <string>a<b/>c</string> would
// quietly read as "ac".
bool hasElementChild(const pugi::xml_node& node) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Text directly inside a <dict> or <array> (other than layout blanks) means the file is not what
// we think it is.
bool hasStrayText(const pugi::xml_node& node) {
    // Blanks must pass even in an empty container: the parse options keep the lone blank text of
    // <dict> </dict> as a node.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !isBlank(c.value()))
            return true;
    return false;
}

// Declared ahead because it and the two container readers call each other. When it returns false,
// out is as the caller left it.
bool readValue(const pugi::xml_node& node, int depth, Value& out);

// Walks the elements in pairs: c stands on a key and v on the element after it. The map is moved
// to out only once every pair has been read.
bool readDict(const pugi::xml_node& node, int depth, Value& out) {
    if (hasStrayText(node)) return false;
    ValueMap map;
    pugi::xml_node c = node.first_child();
    // Steps over comments and layout text, so they may stand between a key and its value.
    auto nextElement = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) n = n.next_sibling();
        return n;
    };
    for (c = nextElement(c); c; c = nextElement(c.next_sibling())) {
        if (std::strcmp(c.name(), "key") != 0 || hasElementChild(c)) return false;
        std::string key = textOf(c);
        pugi::xml_node v = nextElement(c.next_sibling());
        // A key at the end, or two keys in a row, fails the dict. Otherwise
        // <key>a</key><key>b</key><true/> would take the second key as a value and shift every
        // later pair.
        if (!v || std::strcmp(v.name(), "key") == 0) return false;
        Value value;
        if (!readValue(v, depth + 1, value)) return false;
        // A repeated key takes the later value, as other readers of the format do.
        map[key] = std::move(value);
        // Leaves c on the value just read, so the loop's step moves on to the next key.
        c = v;
    }
    out = Value(std::move(map));
    return true;
}

// Keeps the elements in file order; an array with none gives an empty vector, which is a success.
bool readArray(const pugi::xml_node& node, int depth, Value& out) {
    if (hasStrayText(node)) return false;
    ValueVector vec;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        Value value;
        if (!readValue(c, depth + 1, value)) return false;
        vec.push_back(std::move(value));
    }
    out = Value(std::move(vec));
    return true;
}

bool readValue(const pugi::xml_node& node, int depth, Value& out) {
    // Depth counts the containers above a value: one inside 200 of them is still read, one inside
    // 201 fails the whole parse.
    if (depth > kMaxDepth) return false;
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return readDict(node, depth, out);
    if (std::strcmp(name, "array") == 0) return readArray(node, depth, out);
    // Only leaf values get past this point, and their content must be plain text.
    if (hasElementChild(node)) return false;
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
        // A date stays as its text, so writing it back gives a <string> element, not a <date>.
        out = Value(textOf(node));
        return true;
    }
    // The text is kept encoded, with only the blanks of its line wrapping removed; the caller has
    // to decode it. Like a date, it is written back as a <string>.
    if (std::strcmp(name, "data") == 0) {
        std::string t = textOf(node);
        t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char ch) { return std::isspace(ch); }),
                t.end());
        out = Value(std::move(t));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        int i = 0;
        // A number that does not parse fails the whole list instead of standing in as 0.
        if (!parseInt(textOf(node), i)) return false;
        out = Value(i);
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        double d = 0;
        if (!parseDouble(textOf(node), d)) return false;
        out = Value(d);
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        // Accepts <true/> and <true> </true>, but not <true>no</true>.
        if (!isBlank(textOf(node).c_str())) return false;
        out = Value(name[0] == 't');
        return true;
    }
    return false;
}

// Appends to parent as it goes, so false can leave a half-built tree that the caller must throw
// away. Depth is counted as in readValue, so the nesting of a written file stays within what the
// reader accepts.
bool writeValue(pugi::xml_node parent, const Value& v, int depth) {
    if (depth > kMaxDepth) return false;
    switch (v.getType()) {
        // The format has no element for null, and one null anywhere fails the whole write.
        case Value::Type::Null:
            return false;
        case Value::Type::Bool:
            parent.append_child(v.asBool() ? "true" : "false");
            return true;
        case Value::Type::Integer:
            parent.append_child("integer").text().set(v.asString().c_str());
            return true;
        case Value::Type::Float:
        case Value::Type::Double:
            parent.append_child("real").text().set(v.asString().c_str());
            return true;
        case Value::Type::String:
            parent.append_child("string").text().set(v.asString().c_str());
            return true;
        case Value::Type::Vector: {
            pugi::xml_node a = parent.append_child("array");
            for (const auto& e : v.asValueVector())
                if (!writeValue(a, e, depth + 1)) return false;
            return true;
        }
        case Value::Type::Map: {
            pugi::xml_node d = parent.append_child("dict");
            const ValueMap& m = v.asValueMap();
            // Sorting pointers avoids copying the values. Key order makes equal maps give the same
            // text, whatever order the map iterates in.
            std::vector<const ValueMap::value_type*> entries;
            for (const auto& e : m) entries.push_back(&e);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            for (const auto* e : entries) {
                d.append_child("key").text().set(e->first.c_str());
                if (!writeValue(d, e->second, depth + 1)) return false;
            }
            return true;
        }
    }
    return false;
}

// A file that cannot be read and one that cannot be parsed both end as Value(), so callers need a
// single type check.
Value readFile(const std::string& name) {
    bool ok = false;
    std::string text = FileUtils::instance().getStringFromFile(name, &ok);
    if (!ok) return Value();
    return parsePlistString(text);
}

}  // namespace

// The root may be a <plist> wrapper or the bare value itself. Every failure returns Value().
Value parsePlistString(const std::string& text) {
    pugi::xml_document doc;
    // Keep a blank-only string such as <string> </string>; blanks between elements still go.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // The encoding is fixed to UTF-8, so one named in the XML declaration is not consulted.
    if (!doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return Value();
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") == 0) {
        if (hasStrayText(root)) return Value();
        pugi::xml_node only;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            // A wrapper must hold exactly one value; a second one is refused, not ignored.
            if (only) return Value();
            only = c;
        }
        if (!only) return Value();
        root = only;
    }
    Value out;
    if (!readValue(root, 0, out)) return Value();
    return out;
}

// A failed read and an empty dict both return an empty map; only the log line tells them apart. A
// list whose root is an array counts as a failure here.
ValueMap getValueMapFromFile(const std::string& name) {
    Value v = readFile(name);
    if (v.getType() != Value::Type::Map) {
        logLine("cannot read property list: " + name);
        return ValueMap();
    }
    return v.asValueMap();
}

ValueVector getValueVectorFromFile(const std::string& name) {
    Value v = readFile(name);
    if (v.getType() != Value::Type::Vector) {
        logLine("cannot read property list: " + name);
        return ValueVector();
    }
    return v.asValueVector();
}

bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) {
    pugi::xml_document doc;
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    if (!writeValue(plist, Value(map), 0)) {
        logLine("cannot write property list (it holds a null value): " + fullPath);
        return false;
    }
    // Saved to a string first, so the file is written in one call from finished text.
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return FileUtils::writeFileAtomically(fullPath, out.str());
}

}  // namespace bw
