// The handles into the preferences document and the values they point at.
#include "platform/core/PrefTree.h"

#include <cmath>
#include <limits>

namespace hdi::core {

namespace detail {

// A fresh object with no members; the caller owns it.
std::unique_ptr<PrefValue> PrefValue::makeObject() {
    auto value = std::make_unique<PrefValue>();
    value->kind = PrefKind::object;
    return value;
}

// Any other kind answers null. The map's transparent comparator lets find take the string_view
// without building a std::string.
const PrefValue* PrefValue::member(std::string_view key) const {
    if (kind != PrefKind::object)
        return nullptr;
    auto found = members.find(key);
    return found == members.end() ? nullptr : found->second.get();
}

PrefValue* PrefValue::member(std::string_view key) {
    // Shares the const lookup's rules; the const is cast away only on a pointer into this
    // non-const value.
    return const_cast<PrefValue*>(static_cast<const PrefValue*>(this)->member(key));
}

int64_t roundToInt64(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value); // halves away from zero
    // 2^63 is the first double past the range; -2^63 itself fits.
    if (rounded >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (rounded < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    // So 1e19 gives INT64_MAX and -1e19 gives INT64_MIN, while -2^63 itself reaches this cast and
    // converts exactly.
    return static_cast<int64_t>(rounded);
}

double finiteOrClamped(double value) {
    if (std::isnan(value))
        return 0.0;
    // lowest() is the most negative finite double; min() would be the smallest positive one.
    if (std::isinf(value))
        return value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    return value;
}

} // namespace detail

using detail::PrefValue;

namespace {

// Only kind and real change; the fields of the earlier kind stay but no longer count.
void makeReal(PrefValue& value, double number) {
    value.kind = PrefKind::real;
    value.real = detail::finiteOrClamped(number);
}

void makeInteger(PrefValue& value, int64_t number) {
    value.kind = PrefKind::integer;
    value.integer = number;
}

bool readBool(const PrefValue* value, bool fallback) {
    return value && value->kind == PrefKind::boolean ? value->boolean : fallback;
}

// A real is rounded, so 2.5 reads as 3 and -2.5 as -3. Strings, booleans, arrays, objects and null
// give the fallback.
int64_t readInt(const PrefValue* value, int64_t fallback) {
    if (!value)
        return fallback;
    if (value->kind == PrefKind::integer)
        return value->integer;
    if (value->kind == PrefKind::real)
        return detail::roundToInt64(value->real);
    return fallback;
}

double readDouble(const PrefValue* value, double fallback) {
    if (!value)
        return fallback;
    // Past 2^53 the conversion can round: 2^53 + 1 reads as 2^53.
    if (value->kind == PrefKind::integer)
        return static_cast<double>(value->integer);
    if (value->kind == PrefKind::real)
        return value->real;
    return fallback;
}

std::string readString(const PrefValue* value, std::string_view fallback) {
    return value && value->kind == PrefKind::string ? value->text : std::string(fallback);
}

} // namespace

PrefKind PrefNode::kind() const {
    return value_ ? value_->kind : PrefKind::null;
}

PrefNode PrefNode::member(std::string_view key) const {
    if (!value_)
        return {};
    // The non-const lookup, because the aliasing pointer needs a non-const target.
    PrefValue* found = value_->member(key);
    // Aliasing keeps the whole document alive for as long as the node lives.
    return found ? PrefNode(std::shared_ptr<PrefValue>(value_, found)) : PrefNode();
}

PrefNode PrefNode::element(size_t index) const {
    // An empty array, or any index at or past its size, gives an empty node.
    if (!value_ || value_->kind != PrefKind::array || index >= value_->elements.size())
        return {};
    return PrefNode(std::shared_ptr<PrefValue>(value_, value_->elements[index].get()));
}

size_t PrefNode::size() const {
    if (!value_)
        return 0;
    if (value_->kind == PrefKind::object)
        return value_->members.size();
    if (value_->kind == PrefKind::array)
        return value_->elements.size();
    return 0;
}

bool PrefNode::asBool(bool fallback) const {
    return readBool(value_.get(), fallback);
}

int64_t PrefNode::asInt(int64_t fallback) const {
    return readInt(value_.get(), fallback);
}

double PrefNode::asDouble(double fallback) const {
    return readDouble(value_.get(), fallback);
}

std::string PrefNode::asString(std::string_view fallback) const {
    return readString(value_.get(), fallback);
}

// Only the stored kind counts: a real holding 3.0 is not an integer.
bool NumberPref::isInteger() const {
    return value_ && value_->kind == PrefKind::integer;
}

double NumberPref::doubleValue() const {
    return readDouble(value_.get(), 0.0);
}

int64_t NumberPref::intValue() const {
    return readInt(value_.get(), 0);
}

void NumberPref::setDoubleValue(double value) {
    // On an unbound handle this does nothing. On the detached default that getOrCreate gives for a
    // mismatched kind, the change never reaches the document.
    if (value_)
        makeReal(*value_, value);
}

void NumberPref::setIntValue(int64_t value) {
    // Replaces a real with an integer too, so isInteger() turns true.
    if (value_)
        makeInteger(*value_, value);
}

bool BoolPref::value() const {
    return readBool(value_.get(), false);
}

void BoolPref::setValue(bool value) {
    if (value_) {
        // Whatever kind the value had, it becomes a boolean.
        value_->kind = PrefKind::boolean;
        value_->boolean = value;
    }
}

std::string StringPref::value() const {
    // An unbound handle or a value of another kind reads as empty text.
    return readString(value_.get(), {});
}

void StringPref::setValue(const std::string& value) {
    if (value_) {
        value_->kind = PrefKind::string;
        value_->text = value;
    }
}

} // namespace hdi::core
