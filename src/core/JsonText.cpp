#include "core/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

// Keys repeat in every row; sharing one QString per distinct key saves an allocation per field.
class KeyCache
{
public:
    const QString &key(std::string_view utf8)
    {
        auto found = m_keys.find(utf8);
        if (found == m_keys.end())
            found = m_keys.emplace(utf8, QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).first;
        return found->second;
    }

private:
    std::unordered_map<std::string_view, QString> m_keys;
};

QVariant toVariant(simdjson::dom::element element, KeyCache &keys)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::OBJECT: {
        QVariantMap map;
        for (const auto field : simdjson::dom::object(element))
            map.insert(keys.key(field.key), toVariant(field.value, keys));
        return map;
    }
    case element_type::ARRAY: {
        const simdjson::dom::array array(element);
        QVariantList list;
        list.reserve(qsizetype(array.size()));
        for (const auto item : array)
            list.append(toVariant(item, keys));
        return list;
    }
    case element_type::STRING: {
        const std::string_view text(element);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case element_type::INT64:
        return qint64(int64_t(element));
    case element_type::UINT64:
        return double(uint64_t(element));
    case element_type::DOUBLE:
        return double(element);
    case element_type::BOOL:
        return bool(element);
    case element_type::NULL_VALUE:
        return QVariant::fromValue(nullptr);
    }
    return {};
}

static_assert(sizeof(simdjson::dom::element) <= 16 && alignof(simdjson::dom::element) <= 8
                  && std::is_trivially_copyable_v<simdjson::dom::element>,
              "the view keeps the element handle in place");

template <typename Word>
inline Word wordAt(const char *at)
{
    Word word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

// Member names are short: compared in place a word at a time (the last word overlapping the
// one before), rather than byte by byte or through a library call. Reads stay within the names.
inline bool sameBytes(const char *a, const char *b, size_t size)
{
    if (size >= 8) {
        for (size_t i = 0; i + 8 < size; i += 8) {
            if (wordAt<quint64>(a + i) != wordAt<quint64>(b + i))
                return false;
        }
        return wordAt<quint64>(a + size - 8) == wordAt<quint64>(b + size - 8);
    }
    if (size >= 4)
        return wordAt<quint32>(a) == wordAt<quint32>(b) && wordAt<quint32>(a + size - 4) == wordAt<quint32>(b + size - 4);
    if (size >= 2)
        return wordAt<quint16>(a) == wordAt<quint16>(b) && wordAt<quint16>(a + size - 2) == wordAt<quint16>(b + size - 2);
    return size == 0 || *a == *b;
}

simdjson::dom::element elementOf(const unsigned char *storage)
{
    simdjson::dom::element element;
    std::memcpy(static_cast<void *>(&element), storage, sizeof(element));
    return element;
}

} // namespace

struct JsonText::Document::Parser
{
    simdjson::dom::parser parser;
    // The text copied with the padding the parser reads past its end.
    std::vector<char> padded;
};

namespace {
// Parsers that documents of this thread have finished with: a parser keeps its buffers, so the
// next document of a bulk load allocates nothing large.
std::vector<std::unique_ptr<JsonText::Document::Parser>> &idleParsers()
{
    thread_local std::vector<std::unique_ptr<JsonText::Document::Parser>> parsers;
    return parsers;
}
constexpr size_t kMaxIdleParsers = 2;
} // namespace

namespace {
std::unique_ptr<JsonText::Document::Parser> takeParser()
{
    auto &idle = idleParsers();
    if (idle.empty())
        return std::make_unique<JsonText::Document::Parser>();
    std::unique_ptr<JsonText::Document::Parser> parser = std::move(idle.back());
    idle.pop_back();
    return parser;
}
} // namespace

JsonText::Document::Document(QByteArrayView utf8)
    : m_parser(takeParser())
{
    const size_t size = size_t(utf8.size());
    if (size > 0) {
        m_parser->padded.resize(size + simdjson::SIMDJSON_PADDING);
        std::memcpy(m_parser->padded.data(), utf8.data(), size);
    }
    parse(size);
}

JsonText::Document::Document(QIODevice &device)
    : m_parser(takeParser())
{
    // Read straight into the parser's padded buffer: no copy of the whole text on the way.
    std::vector<char> &buffer = m_parser->padded;
    const qint64 expected = device.isSequential() ? 0 : device.size() - device.pos();
    size_t size = 0;
    buffer.resize(size_t(std::max<qint64>(expected, 0)) + 1 + simdjson::SIMDJSON_PADDING);
    for (;;) {
        const size_t room = buffer.size() - simdjson::SIMDJSON_PADDING - size;
        const qint64 got = device.read(buffer.data() + size, qint64(room));
        if (got <= 0)
            break;
        size += size_t(got);
        if (size_t(got) == room)
            buffer.resize(buffer.size() + std::max<size_t>(size, 4096));
    }
    parse(size);
}

void JsonText::Document::parse(size_t size)
{
    if (size == 0) {
        m_error = QStringLiteral("empty text");
        return;
    }
    simdjson::dom::element root;
    const auto error = m_parser->parser.parse(m_parser->padded.data(), size, false).get(root);
    if (error) {
        m_error = QString::fromLatin1(simdjson::error_message(error));
        return;
    }
    m_root = View::from(&root);
}

JsonText::Document::~Document()
{
    auto &idle = idleParsers();
    if (idle.size() < kMaxIdleParsers)
        idle.push_back(std::move(m_parser));
}

namespace {
// The view's type of each element type the parser marks its tape with: one look-up instead of
// a branch per type.
constexpr std::array<JsonText::View::Type, 256> kTypeOfTape = [] {
    using Type = JsonText::View::Type;
    using simdjson::dom::element_type;
    std::array<Type, 256> types{};
    types[size_t(element_type::OBJECT)] = Type::Object;
    types[size_t(element_type::ARRAY)] = Type::Array;
    types[size_t(element_type::STRING)] = Type::String;
    types[size_t(element_type::INT64)] = Type::Number;
    types[size_t(element_type::UINT64)] = Type::Number;
    types[size_t(element_type::DOUBLE)] = Type::Number;
    types[size_t(element_type::BOOL)] = Type::Bool;
    types[size_t(element_type::NULL_VALUE)] = Type::Null;
    return types;
}();
} // namespace

void JsonText::View::fill(View &view, const void *handle)
{
    const auto &element = *static_cast<const simdjson::dom::element *>(handle);
    view.m_type = kTypeOfTape[size_t(static_cast<unsigned char>(element.type()))];
    std::memcpy(view.m_element, static_cast<const void *>(&element), sizeof(element));
}

JsonText::View JsonText::View::from(const void *handle)
{
    View view;
    fill(view, handle);
    return view;
}

JsonText::View JsonText::View::member(QLatin1StringView key) const
{
    if (m_type != Type::Object)
        return {};
    simdjson::dom::element value;
    if (simdjson::dom::object(elementOf(m_element)).at_key(std::string_view(key.data(), size_t(key.size()))).get(value))
        return {};
    return from(&value);
}

void JsonText::View::members(const QLatin1StringView *keys, qsizetype count, View *out) const
{
    // Only the type says whether a view holds a value: the handles are left as they are.
    for (qsizetype i = 0; i < count; ++i)
        out[i].m_type = Type::Missing;
    if (m_type != Type::Object)
        return;
    // Rows mostly hold their members in the order asked for: look at the key after the last one
    // found first, then at the others.
    qsizetype found = 0;
    qsizetype next = 0;
    const simdjson::dom::object object(elementOf(m_element));
    for (auto field = object.begin(), end = object.end(); field != end; ++field) {
        const size_t length = field.key_length();
        const char *name = field.key_c_str();
        qsizetype i = next;
        for (qsizetype n = 0; n < count; ++n, ++i) {
            if (i == count)
                i = 0;
            const QLatin1StringView key = keys[i];
            if (length == size_t(key.size()) && out[i].m_type == Type::Missing && sameBytes(name, key.data(), length)) {
                const simdjson::dom::element value = field.value();
                out[i].m_type = kTypeOfTape[size_t(static_cast<unsigned char>(value.type()))];
                std::memcpy(out[i].m_element, static_cast<const void *>(&value), sizeof(value));
                next = i + 1 == count ? 0 : i + 1;
                ++found;
                break;
            }
        }
        if (found == count)
            return;
    }
}

qsizetype JsonText::View::size() const
{
    if (m_type == Type::Array)
        return qsizetype(simdjson::dom::array(elementOf(m_element)).size());
    return 0;
}

bool JsonText::View::boolean() const
{
    return m_type == Type::Bool && bool(elementOf(m_element));
}

double JsonText::View::number() const
{
    if (m_type != Type::Number)
        return 0;
    // The type is known: read the tape without the checked conversions.
    const simdjson::dom::element element = elementOf(m_element);
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::INT64:
        return double(element.get_int64().value_unsafe());
    case element_type::UINT64:
        return double(element.get_uint64().value_unsafe());
    default:
        return element.get_double().value_unsafe();
    }
}

QString JsonText::View::text() const
{
    if (m_type != Type::String)
        return QString();
    const std::string_view text(elementOf(m_element));
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArrayView JsonText::View::utf8() const
{
    if (m_type != Type::String)
        return {};
    const std::string_view text = elementOf(m_element).get_string().value_unsafe();
    // A string, even an empty one, is never a null view.
    return text.data() ? QByteArrayView(text.data(), qsizetype(text.size())) : QByteArrayView("", 0);
}

QList<JsonText::View> JsonText::View::items() const
{
    QList<View> list;
    if (m_type != Type::Array)
        return list;
    const simdjson::dom::array array(elementOf(m_element));
    list.reserve(qsizetype(array.size()));
    for (const auto item : array)
        list.append(from(&item));
    return list;
}

void JsonText::View::forEachItem(void (*visit)(void *context, const View &item), void *context) const
{
    if (m_type != Type::Array)
        return;
    View view;
    for (const auto item : simdjson::dom::array(elementOf(m_element))) {
        fill(view, &item);
        visit(context, view);
    }
}

QVariant JsonText::View::toVariant() const
{
    if (m_type == Type::Missing)
        return {};
    KeyCache keys;
    return ::toVariant(elementOf(m_element), keys);
}

JsonText::Parsed JsonText::parse(QByteArrayView utf8)
{
    // One parser per thread: it keeps its buffers between calls.
    if (utf8.isEmpty())
        return {{}, QStringLiteral("empty text")};
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    const auto error = parser.parse(utf8.data(), size_t(utf8.size()), true).get(root);
    if (error)
        return {{}, QString::fromLatin1(simdjson::error_message(error))};
    KeyCache keys;
    return {toVariant(root, keys), {}};
}

QByteArray JsonText::serialize(const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only objects and arrays: write a one-element array and take its element.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
