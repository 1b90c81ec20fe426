#include "core/TraceLog.h"

#include "core/LogText.h"
#include "core/StorageFiles.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {
QMutex g_mutex;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
QString g_path;
QFile *g_file = nullptr;
QMap<QString, QStringList> g_secrets;
constexpr qsizetype keptPerHolder = 4;

const QLatin1String blank("***");

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

// Called with the mutex held.
QStringList heldSecrets()
{
    QStringList all;
    for (const QStringList &values : std::as_const(g_secrets))
        all += values;
    return all;
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_file && g_file->isOpen()) {
            const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                + QLatin1String(levelName(type)) + QLatin1Char(' ')
                + QLatin1String(context.category ? context.category : "default") + QLatin1String(": ")
                + TraceLog::redact(message, heldSecrets()) + QLatin1Char('\n');
            g_file->write(line.toUtf8());
            g_file->flush();
        }
    }
    if (g_previous)
        g_previous(type, context, message);
}

// Every way a line may carry the value: as it is, as qDebug prints a string, as JSON and a URL
// escape it, and as our own log escaping writes outside text.
QStringList writtenForms(const QString &value)
{
    QStringList forms{value};
    QString printed;
    QDebug(&printed).nospace() << value;
    if (printed.size() >= 2)
        forms << printed.mid(1, printed.size() - 2);
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    if (json.size() >= 4)
        forms << QString::fromUtf8(json.mid(2, json.size() - 4));
    const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(value));
    forms << percent << QString(percent).replace(QLatin1String("%20"), QLatin1String("+"));
    forms << LogText::escaped(value);
    return forms;
}

// Where a value that starts at from ends: a quoted text at its closing quote, a bracketed or
// printed container ("QMap(…)", "{…}") at its matching bracket, a bare word at a separator.
// Returns the end and, for a quoted text, the span inside its quotes.
qsizetype valueEnd(const QString &line, qsizetype from, qsizetype *innerFrom, qsizetype *innerTo)
{
    const qsizetype n = line.size();
    *innerFrom = *innerTo = -1;
    if (from >= n)
        return from;
    const QChar first = line.at(from);
    if (first == u'"' || first == u'\'') {
        qsizetype i = from + 1;
        while (i < n && line.at(i) != first)
            i += line.at(i) == u'\\' ? 2 : 1;
        *innerFrom = from + 1;
        *innerTo = qMin(i, n);
        return qMin(i + 1, n);
    }
    qsizetype i = from;
    while (i < n && (line.at(i).isLetterOrNumber() || line.at(i) == u'_' || line.at(i) == u':' || line.at(i) == u'<'
                     || line.at(i) == u'>'))
        ++i;
    const bool opensHere = i < n && (line.at(i) == u'(' || line.at(i) == u'[' || line.at(i) == u'{');
    if (opensHere && (i == from || line.at(i) == u'(')) {
        int depth = 0;
        QChar quote;
        for (; i < n; ++i) {
            const QChar c = line.at(i);
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'(' || c == u'[' || c == u'{') {
                ++depth;
            } else if (c == u')' || c == u']' || c == u'}') {
                if (--depth == 0)
                    return i + 1;
            }
        }
        return n;
    }
    i = from;
    static const QString separators = QStringLiteral(",;&)}]\"'");
    while (i < n && !line.at(i).isSpace() && !separators.contains(line.at(i)))
        ++i;
    return i;
}

bool isQuote(const QString &line, qsizetype at)
{
    return at < line.size() && (line.at(at) == u'"' || line.at(at) == u'\'');
}

// Whether the word around a name begins one of qDebug's printed pairs, "(name, value)".
bool opensPair(const QString &line, qsizetype nameFrom)
{
    qsizetype i = nameFrom;
    while (i > 0 && (line.at(i - 1).isLetterOrNumber() || line.at(i - 1) == u'_'))
        --i;
    return i > 0 && line.at(i - 1) == u'(';
}

QString blankByName(const QString &line)
{
    // A credential's name, an optional closing quote, then "=", ":" or (in qDebug's printed
    // pairs, after a quoted name) ",".
    static const QRegularExpression name(
        QStringLiteral(R"((passwd|password|passphrase|passcode|pass|pwd|secret|sessionid|session_id|session)"
                       R"(|token|code|otp|api_?key)(["']?)(\s*[:=]\s*|\s*,\s*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression variantType(QStringLiteral(R"(\GQVariant\([\w:<>]+,\s*)"));
    QString out;
    qsizetype copied = 0;
    qsizetype at = 0;
    for (;;) {
        const QRegularExpressionMatch m = name.match(line, at);
        if (!m.hasMatch())
            break;
        at = m.capturedEnd();
        qsizetype valueFrom = m.capturedEnd();
        const QRegularExpressionMatch typed = variantType.match(line, valueFrom);
        if (m.captured(3).contains(u',') && m.captured(2) != QLatin1String("\"") && !typed.hasMatch()
            && !opensPair(line, m.capturedStart()))
            continue;
        qsizetype innerFrom = -1, innerTo = -1;
        qsizetype end = 0;
        if (typed.hasMatch() && !isQuote(line, typed.capturedEnd())) {
            // noquote() prints the variant's text bare: it runs to the variant's own bracket.
            valueFrom = typed.capturedEnd();
            end = qMax(valueFrom, valueEnd(line, typed.capturedStart(), &innerFrom, &innerTo) - 1);
        } else {
            if (typed.hasMatch())
                valueFrom = typed.capturedEnd();
            end = valueEnd(line, valueFrom, &innerFrom, &innerTo);
        }
        if (end == valueFrom)
            continue;
        const qsizetype cutFrom = innerFrom >= 0 ? innerFrom : valueFrom;
        const qsizetype cutTo = innerFrom >= 0 ? innerTo : end;
        out += QStringView(line).mid(copied, cutFrom - copied);
        out += blank;
        copied = cutTo;
        at = end;
    }
    if (copied == 0)
        return line;
    out += QStringView(line).mid(copied);
    return out;
}
} // namespace

QString TraceLog::redact(const QString &line, const QStringList &values)
{
    QStringList forms;
    for (const QString &value : values) {
        if (value.size() >= minSecretLength)
            forms << writtenForms(value);
    }
    forms.removeDuplicates();
    // Longest first, so a value that holds another is blanked whole.
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString out = line;
    for (const QString &form : std::as_const(forms)) {
        if (form.size() >= minSecretLength && form != blank)
            out.replace(form, blank);
    }
    return blankByName(out);
}

void TraceLog::holdSecret(const QString &holder, const QString &value)
{
    if (value.isEmpty())
        return;
    QMutexLocker lock(&g_mutex);
    // A field being typed passes through every prefix of its text: only the latest is kept. A
    // replaced session, or a password typed again, stays blanked.
    QStringList &values = g_secrets[holder];
    values.removeIf([&](const QString &kept) { return value.startsWith(kept); });
    values.append(value);
    while (values.size() > keptPerHolder)
        values.removeFirst();
}

void TraceLog::forgetSecrets()
{
    QMutexLocker lock(&g_mutex);
    g_secrets.clear();
}

void TraceLog::install(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    delete g_file;
    g_file = nullptr;
    g_path = path;
    StorageFiles::makePath(QFileInfo(path).absolutePath());
    auto *file = new QFile(path);
    if (file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // The log may be mailed, but it is nobody else's to read on the device.
        file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        g_file = file;
    } else {
        delete file;
    }
    if (!g_installed) {
        g_previous = qInstallMessageHandler(handle);
        g_installed = true;
    }
}

void TraceLog::uninstall()
{
    QMutexLocker lock(&g_mutex);
    if (g_installed)
        qInstallMessageHandler(g_previous);
    g_installed = false;
    g_previous = nullptr;
    delete g_file;
    g_file = nullptr;
    g_path.clear();
}

QString TraceLog::path()
{
    QMutexLocker lock(&g_mutex);
    return g_path;
}
