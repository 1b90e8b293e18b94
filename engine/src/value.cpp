/*
 * Implements a value that can hold nothing, a scalar, a string, a list or a map, and converts it
 * on request. A type tag tells which member counts; the scalar and string conversions switch on it
 * and fall back to false, 0 or empty text for kinds they can't convert. Strings become numbers
 * through one shared path that accepts the text only if all of it, blanks aside, is a number.
 * Copies are deep, moves leave the source Null, and containers are read by reference without
 * copying.
 */
#include "engine/value.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/numeric.h"

namespace bw {

namespace {

const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}

const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

// The text between leading and trailing blanks.
std::pair<const char*, const char*> trimmed(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && blank(*b)) ++b;
    while (e > b && blank(e[-1])) --e;
    // from_chars takes no leading '+', which people do write in settings files.
    if (e - b > 1 && *b == '+' && (std::isdigit(static_cast<unsigned char>(b[1])) || b[1] == '.')) ++b;
    // These point into text, so they are valid only while that string lives unchanged.
    return {b, e};
}

// Succeeds only if the number uses up the trimmed text: "12" parses as int, while "1.5" stops at
// the dot and fails. Empty, malformed and out-of-range text also fail, and out then keeps its old
// value.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    auto [b, e] = trimmed(text);
    if (b == e) return false;
    T v{};
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = v;
    return true;
}

// to_chars without a precision writes the fewest digits that read back as the same value of type
// T, so 0.1f gives "0.1". That form fits well within 64 characters for float and double.
template <typename T>
std::string shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string shortestFloatString(float v) {
    return shortest(v);
}
std::string shortestDoubleString(double v) {
    return shortest(v);
}
bool parseInt(const std::string& text, int& out) {
    return parseWhole(text, out);
}
bool parseFloat(const std::string& text, float& out) {
    return parseWhole(text, out);
}
bool parseDouble(const std::string& text, double& out) {
    return parseWhole(text, out);
}

Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) : type_(other.type_), n_(other.n_), s_(other.s_) {
    if (other.vec_) vec_ = std::make_unique<ValueVector>(*other.vec_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      n_(other.n_),
      s_(std::move(other.s_)),
      vec_(std::move(other.vec_)),
      map_(std::move(other.map_)) {
    // The moved-from containers are already null, so the tag has to stop claiming one.
    other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) {
    // Copy first: `other` may live inside this value's own containers.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Take other's contents before releasing ours, which may own `other`.
    Type t = other.type_;
    Scalar n = other.n_;
    std::string s = std::move(other.s_);
    auto vec = std::move(other.vec_);
    auto map = std::move(other.map_);
    other.type_ = Type::Null;
    type_ = t;
    n_ = n;
    s_ = std::move(s);
    vec_ = std::move(vec);
    map_ = std::move(map);
    return *this;
}

Value::~Value() = default;

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
            return n_.b;
        case Type::Integer:
            return n_.i != 0;
        case Type::Float:
            return n_.f != 0;
        case Type::Double:
            return n_.d != 0;
        case Type::String: {
            // The match is exact: "True" or " true" isn't a number either, so both give false,
            // while "0.5" gives true.
            if (s_ == "true") return true;
            double d = 0;
            return parseDouble(s_, d) && d != 0;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::Bool:
            return n_.b ? 1 : 0;
        case Type::Integer:
            return n_.i;
        case Type::Float:
            return truncateToInt(n_.f);
        case Type::Double:
            return truncateToInt(n_.d);
        case Type::String: {
            int i = 0;
            if (parseInt(s_, i)) return i;
            double d = 0;
            // Reached by text such as "3.7", and by whole numbers too large for int, such as
            // "3000000000", which parseInt refuses.
            if (parseDouble(s_, d)) return truncateToInt(d);
            return s_ == "true" ? 1 : 0;
        }
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (type_) {
        case Type::Float:
            return n_.f;
        case Type::String: {
            float f = 0;
            // Parsing straight to float rounds once; going through double would round twice. Text
            // that fails here, "true" included, is left to asDouble.
            if (parseFloat(s_, f)) return f;
            return static_cast<float>(asDouble());
        }
        default:
            return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
            return n_.b ? 1 : 0;
        case Type::Integer:
            return n_.i;
        case Type::Float:
            return n_.f;
        case Type::Double:
            return n_.d;
        case Type::String: {
            double d = 0;
            if (parseDouble(s_, d)) return d;
            return s_ == "true" ? 1 : 0;
        }
        default:
            return 0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return n_.b ? "true" : "false";
        case Type::Integer:
            return std::to_string(n_.i);
        case Type::Float:
            return shortestFloatString(n_.f);
        case Type::Double:
            return shortestDoubleString(n_.d);
        case Type::String:
            return s_;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    // Tests the pointer, not the tag, so any other kind yields the shared empty list. The
    // reference lasts only as long as this value keeps its container.
    return vec_ ? *vec_ : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return map_ ? *map_ : emptyMap();
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: Integer 1 and Double 1.0 are unequal, though asDouble gives 1 for
    // both.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return n_.b == other.n_.b;
        case Type::Integer:
            return n_.i == other.n_.i;
        case Type::Float:
            return n_.f == other.n_.f;
        case Type::Double:
            return n_.d == other.n_.d;
        case Type::String:
            return s_ == other.s_;
        case Type::Vector:
            // Compares element by element, coming back to this operator for nested values. A NaN
            // anywhere inside makes two lists unequal.
            return asValueVector() == other.asValueVector();
        case Type::Map:
            return asValueMap() == other.asValueMap();
    }
    return false;
}

}  // namespace bw
