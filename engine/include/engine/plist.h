#pragma once
// Property lists in their XML form: dictionaries and arrays of strings, numbers and booleans.
//
// The language table and the particle descriptions are property lists. Elements map to values as
// follows: <dict> a ValueMap, <array> a ValueVector, <string> a string, <integer> an int, <real> a
// double, <true/> and <false/> a bool, <date> a string as written, <data> its base64 text with
// the blanks removed. The outer <plist> element may be left out.
//
// A file is read whole or not at all: malformed XML, an unknown element, a <key> without a value,
// a value without a <key>, a number that does not parse or does not fit, or a root of the wrong
// kind gives an empty result and one log line, never a partly filled one.
//
//     bw::ValueMap table = bw::getValueMapFromFile("MultiLanguage.plist");
//     std::string caption = table["Good Work..."].asValueVector().at(id).asString();
#include <string>

#include "engine/value.h"

namespace bw {

/// The dictionary at the root of the property list `name` (found with
/// FileUtils::fullPathForFilename). Empty, with the log line "cannot read property list: NAME",
/// when the file is missing or broken or its root is not a dictionary.
ValueMap getValueMapFromFile(const std::string& name);

/// The array at the root of the property list `name`; empty with one log line as above.
ValueVector getValueVectorFromFile(const std::string& name);

/// The root value of a property list given as text; null on any error. Logs nothing.
Value parsePlistString(const std::string& text);

/// Writes `map` as an XML property list to `fullPath` (keys sorted, so the same map always gives
/// the same file) through a temporary file and a rename. Floats and doubles are written as <real>
/// with enough digits to read back exactly. False, with one log line, when the map holds a null
/// value (a property list has no way to say null) or the file cannot be written.
bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);

}  // namespace bw
