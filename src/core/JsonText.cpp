#include "core/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <simdjson.h>

#include <string_view>
#include <unordered_map>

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

} // namespace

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
