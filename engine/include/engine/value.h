#pragma once
// A small variant value for property lists and the key-value store.
//
// A Value holds nothing (null), a bool, an int, a float, a double, a string, an array of values
// (ValueVector) or a dictionary of values (ValueMap). The accessors convert between the scalar
// kinds the way a reader of a settings file would expect: the string "12" reads as the int 12, the
// int 12 reads as the string "12", a real read as an int is truncated, and anything that has no
// sensible reading (null, a container read as a scalar, text that is not a number) reads as zero,
// false or the empty string. Nothing throws.
//
//     bw::Value v("12");
//     int n = v.asInt();              // 12
//     bw::ValueMap m{{"speed", bw::Value(2.5)}};
//     float s = m["speed"].asFloat(); // 2.5f
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bw {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
  public:
    enum class Type { Null, Bool, Integer, Float, Double, String, Vector, Map };

    /// A null value.
    Value() = default;
    explicit Value(bool v) : type_(Type::Bool) { n_.b = v; }
    explicit Value(int v) : type_(Type::Integer) { n_.i = v; }
    explicit Value(float v) : type_(Type::Float) { n_.f = v; }
    explicit Value(double v) : type_(Type::Double) { n_.d = v; }
    /// Kept apart from the bool constructor, which a string literal would otherwise pick.
    explicit Value(const char* v) : type_(Type::String), s_(v ? v : "") {}
    explicit Value(std::string v) : type_(Type::String), s_(std::move(v)) {}
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    /// True for true, a non-zero number, or the text "true" or a non-zero number.
    bool asBool() const;
    /// Reals are truncated toward zero and clamped to the int range (NaN reads 0); text is read
    /// as a number ("12", "-3", "2.9" gives 2); anything else reads 0.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    /// Numbers in their shortest form that reads back to the same value ("12", "0.1", "1.5").
    std::string asString() const;
    /// The array, or an empty one when this is not an array.
    const ValueVector& asValueVector() const;
    /// The dictionary, or an empty one when this is not a dictionary.
    const ValueMap& asValueMap() const;

    /// Same type and same contents (containers compared deeply).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

  private:
    union Scalar {
        bool b;
        int i;
        float f;
        double d;
    };

    Type type_ = Type::Null;
    Scalar n_{};
    std::string s_;
    // Containers sit behind a pointer because Value is incomplete inside its own definition.
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

/// Shortest decimal text that reads back as exactly `v` ("0.1" for 0.1f, not "0.100000001").
std::string shortestFloatString(float v);
/// Shortest decimal text that reads back as exactly `v`.
std::string shortestDoubleString(double v);
/// Reads a whole string (surrounding blanks allowed) as a number; false when it is not one.
bool parseInt(const std::string& text, int& out);
bool parseFloat(const std::string& text, float& out);
bool parseDouble(const std::string& text, double& out);

}  // namespace bw
