#include "engine/user_default.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "engine/file_utils.h"
#include "engine/trace.h"

namespace bw {

namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRoot = "userDefault";

bool isBlank(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

const char* elementName(Value::Type t) {
    switch (t) {
        case Value::Type::Bool:
            return "bool";
        case Value::Type::Integer:
            return "int";
        case Value::Type::Float:
            return "float";
        case Value::Type::Double:
            return "double";
        default:
            return "string";
    }
}

// The value of one element, read strictly: a value we cannot read exactly is not read at all.
bool parseEntry(const char* type, const std::string& text, Value& out) {
    if (std::strcmp(type, "bool") == 0) {
        if (text != "true" && text != "false") return false;
        out = Value(text == "true");
    } else if (std::strcmp(type, "int") == 0) {
        int i = 0;
        if (!parseInt(text, i)) return false;
        out = Value(i);
    } else if (std::strcmp(type, "float") == 0) {
        float f = 0;
        if (!parseFloat(text, f)) return false;
        out = Value(f);
    } else if (std::strcmp(type, "double") == 0) {
        double d = 0;
        if (!parseDouble(text, d)) return false;
        out = Value(d);
    } else if (std::strcmp(type, "string") == 0) {
        out = Value(text);
    } else {
        return false;
    }
    return true;
}

// The element's character data exactly as stored (pugixml may split it around CDATA).
bool textOf(const pugi::xml_node& node, std::string& out) {
    out.clear();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            return false;
    }
    return true;
}

// No end-of-line normalisation, so a stored "\r" reads back as written; blank-only strings are kept.
const unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// Whether an element of a tree whose parse stopped early was closed before the parse stopped. The
// tree does not say, so the element's own text, from its start tag to the first end tag of its
// name, is parsed alone: when that is one whole element, the parse of the file went through the
// same bytes and closed it there. (An end tag of the name inside the element's CDATA makes the
// element count as cut: our own writer escapes text and never writes CDATA.)
bool closedBefore(const pugi::xml_node& e, const std::string& text) {
    const ptrdiff_t nameAt = e.offset_debug();
    if (nameAt < 1 || static_cast<size_t>(nameAt) > text.size() || text[nameAt - 1] != '<') return false;
    const size_t start = nameAt - 1;
    size_t end = text.find(std::string("</") + e.name(), start);
    if (end == std::string::npos) return false;
    end = text.find('>', end);
    if (end == std::string::npos) return false;
    pugi::xml_document alone;
    if (!alone.load_buffer(text.data() + start, end + 1 - start, kParseOptions, pugi::encoding_utf8))
        return false;
    pugi::xml_node whole = alone.document_element();
    return whole && std::strcmp(whole.name(), e.name()) == 0 && !whole.next_sibling();
}

// The value as the trace shows it: JSON of the stored type. A float is shown by its shortest
// decimal form (0.1f as 0.1, not 0.10000000149011612) so traces read as the game wrote them.
TraceFields traceValue(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Bool:
            return v.asBool();
        case Value::Type::Integer:
            return v.asInt();
        case Value::Type::Float: {
            double d = 0;
            parseDouble(shortestFloatString(v.asFloat()), d);
            return d;
        }
        case Value::Type::Double:
            return v.asDouble();
        default:
            return v.asString();
    }
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault store;
    return store;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) load();
}

std::string UserDefault::filePath() {
    ensureLoaded();
    return path_;
}

void UserDefault::reset() {
    loaded_ = false;
    path_.clear();
    values_.clear();
}

void UserDefault::reload() {
    reset();
    load();
}

void UserDefault::load() {
    loaded_ = true;
    path_ = FileUtils::instance().getWritablePath() + kFileName;
    values_.clear();
    bool ok = false;
    std::string text = FileUtils::instance().getStringFromFile(path_, &ok);
    if (!ok) {
        // No store yet, or one that is there but cannot be read: the next set would overwrite it.
        if (FileUtils::instance().isFileExist(path_)) keepAside("cannot be read, starting empty");
        return;
    }

    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), kRoot) != 0) {
        keepAside("is corrupt, starting empty");
        return;
    }
    // A file damaged from outside (cut short, garbage written over its end) still holds a tree up to
    // the damage: the entries closed before it are read back, the one the damage cut is not.
    const bool damaged = !parsed;
    // One malformed entry (a value out of its type's range, an unknown type, no key) is dropped
    // alone: the rest of the store, the language choice among it, is kept.
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        // The last node of a damaged tree is where the parse stopped: read it only when it is an
        // entry that was closed before the damage.
        if (damaged && !e.next_sibling() && !(e.type() == pugi::node_element && closedBefore(e, text))) break;
        if (e.type() == pugi::node_comment) continue;
        if (e.type() == pugi::node_pcdata && isBlank(e.value())) continue;
        if (e.type() != pugi::node_element) {
            logLine("store entry dropped: text outside an entry in " + path_);
            continue;
        }
        pugi::xml_attribute key = e.attribute("key");
        if (!key) {
            logLine(std::string("store entry dropped: ") + e.name() + " without a key in " + path_);
            continue;
        }
        std::string body;
        Value v;
        if (!textOf(e, body) || !parseEntry(e.name(), body, v)) {
            logLine(std::string("store entry dropped: ") + key.value() + " (bad " + e.name() + " value \"" +
                    body.substr(0, 40) + "\") in " + path_);
            continue;
        }
        values_[key.value()] = std::move(v);
    }
    if (!damaged) return;
    if (values_.empty()) {
        keepAside("is corrupt, starting empty");
        return;
    }
    const size_t n = values_.size();
    // The entries read back are written at once, so they outlive this run even if nothing is set;
    // not when the damaged file could not be kept aside, as writing would replace its only copy.
    if (keepAside("is corrupt, " + std::to_string(n) + (n == 1 ? " whole entry" : " whole entries") +
                  " read back"))
        save();
}

bool UserDefault::keepAside(const std::string& what) {
    // One copy is kept: a later damaged store replaces an earlier one.
    const std::string aside = path_ + ".bad";
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        logLine("store file " + what + ": " + path_ + " (kept as " + aside + ")");
        return true;
    }
    logLine("store file " + what + ": " + path_ + " (could not be kept as " + aside + ": " +
            std::strerror(errno) + ")");
    return false;
}

bool UserDefault::save() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values_) {
        pugi::xml_node e = root.append_child(elementName(value.getType()));
        e.append_attribute("key") = key.c_str();
        e.text().set(value.asString().c_str());
    }
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return FileUtils::writeFileAtomically(path_, out.str());
}

void UserDefault::store(const std::string& key, Value value) {
    ensureLoaded();
    Trace::instance().record("store", {{"key", key}, {"value", traceValue(value)}});
    values_[key] = std::move(value);
    save();
}

const Value* UserDefault::lookup(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* v = lookup(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* v = lookup(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* v = lookup(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* v = lookup(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = lookup(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Value(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Value(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    store(key, Value(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Value(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Value(value));
}

bool UserDefault::hasKey(const std::string& key) {
    return lookup(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    if (values_.erase(key) > 0) save();
}

}  // namespace bw
