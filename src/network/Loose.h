#pragma once

#include "core/JsonText.h"
#include "network/amf/AmfValue.h"

#include <QVariant>

#include <concepts>
#include <cstdint>

// How the server's answers and rows are read: loosely, the way the server's other clients do.
namespace Loose {

// False for a missing value, null, false, 0, NaN and ""; true otherwise ("0" included).
bool truthy(const QVariant &value);
// A number from a number, a text ("12", " 3.5 ", "0x1A"), a flag or null (0); NaN when the
// value is missing or does not read as a number.
double toNumber(const QVariant &value);
// The value compared loosely with 1: 1, "1", " 1.0 " and true.
bool equalsOne(const QVariant &value);
// A text as sent; a number as its shortest text (12 reads "12"); missing or null gives "".
QString toText(const QVariant &value);
// The same readings of a value read in place from JSON text, without building a QVariant: each
// gives what the QVariant form gives for the view's toVariant().
bool truthy(const JsonText::View &value);
double toNumber(const JsonText::View &value);
QString toText(const JsonText::View &value);
// And of a value read from an answer's AMF tree: each gives what it gives for the tree's
// toVariant(). Taken by AmfValue alone, since its converting constructors would make a plain
// text or number ambiguous between these and the QVariant forms.
namespace tree {
bool truthy(const AmfValue &value);
double toNumber(const AmfValue &value);
QString toText(const AmfValue &value);
} // namespace tree
template <typename T>
    requires std::same_as<T, AmfValue>
bool truthy(const T &value)
{
    return tree::truthy(value);
}
template <typename T>
    requires std::same_as<T, AmfValue>
double toNumber(const T &value)
{
    return tree::toNumber(value);
}
template <typename T>
    requires std::same_as<T, AmfValue>
QString toText(const T &value)
{
    return tree::toText(value);
}
// An unsigned 32-bit value of a number: truncated, taken modulo 2^32; 0 for NaN and infinities.
uint32_t toUint32(double value);
// A whole-number key for ids held in maps; ids that are not finite numbers give no key.
bool idKey(double id, qint64 *key);

} // namespace Loose
