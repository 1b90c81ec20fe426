#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QList>
#include <QVariant>

#include <memory>
#include <type_traits>

// JSON text in and out. Reading is fast (the catalogue's set files are read in bulk) and takes
// any top-level value, a lone string included; writing takes what the reader gives back.
// Objects become QVariantMap, arrays QVariantList, whole numbers qint64 (or double beyond that),
// other numbers double, null a null QVariant of type nullptr.
class JsonText
{
public:
    class Document;

    // One value of a parsed document, read in place without building Qt values for what is not
    // asked for. Valid while its document lives.
    class View
    {
    public:
        enum class Type { Missing, Null, Bool, Number, String, Array, Object };

        View() = default;
        Type type() const { return m_type; }
        bool isObject() const { return m_type == Type::Object; }
        bool isString() const { return m_type == Type::String; }
        // The member of an object, or a missing value.
        View member(QLatin1StringView key) const;
        // One pass over an object's members: out[i] becomes the first member named keys[i], or
        // stays missing. Anything but an object leaves every out missing.
        void members(const QLatin1StringView *keys, qsizetype count, View *out) const;
        // The elements of an array; empty for anything else.
        QList<View> items() const;
        // Each element of an array in order, without a list of them; nothing for anything else.
        template <typename Visit>
        void forEachItem(Visit &&visit) const
        {
            forEachItem([](void *context, const View &item) { (*static_cast<std::remove_reference_t<Visit> *>(context))(item); },
                        static_cast<void *>(&visit));
        }
        void forEachItem(void (*visit)(void *context, const View &item), void *context) const;
        qsizetype size() const;
        // Plain reads of a scalar: the flag, the number, the text (false, 0, "" for other types).
        bool boolean() const;
        double number() const;
        QString text() const;
        // A string's UTF-8 bytes as they stand in the document (empty for other types).
        QByteArrayView utf8() const;
        // The value as the reader's Qt values (a missing value gives an invalid QVariant).
        QVariant toVariant() const;

    private:
        friend class Document;
        // element: the parser's element handle.
        static View from(const void *element);
        // The same, written into a view in place (no copy through the stack per member read).
        static void fill(View &view, const void *element);
        Type m_type = Type::Missing;
        // The parser's element handle, kept opaque so that this header names no JSON library; read
        // only when the type says it holds a value, so a missing view leaves it unset.
        alignas(8) unsigned char m_element[16];
    };

    // A parsed text whose values are read through views.
    class Document
    {
    public:
        explicit Document(QByteArrayView utf8);
        // The rest of what the device holds.
        explicit Document(QIODevice &device);
        ~Document();
        Document(const Document &) = delete;
        Document &operator=(const Document &) = delete;

        bool ok() const { return m_error.isEmpty(); }
        QString error() const { return m_error; }
        View root() const { return m_root; }

        struct Parser;

    private:
        void parse(size_t size);

        std::unique_ptr<Parser> m_parser;
        View m_root;
        QString m_error;
    };

    struct Parsed
    {
        QVariant value;
        // Empty when the text parsed.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    static Parsed parse(QByteArrayView utf8);
    // Compact JSON text of a value; NaN and infinities are written as null.
    static QByteArray serialize(const QVariant &value);
};
