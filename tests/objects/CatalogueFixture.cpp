/*
 * Builds rows in the server's form, runs a scripted gateway behind a real loopback connection, and
 * sets up a store whose events and file writes are recorded. A call of the store goes through the
 * AMF loader to the loopback server, where answer() decodes the packet, records the call, runs the
 * method's script and sends the packed reply or keeps it for release(). The fixture's answer
 * helpers install those scripts. Replies arrive asynchronously, so tests wait for an event or a
 * drain before they look at results.
 */
#include "CatalogueFixture.h"

#include "Mirabind.h"
#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rows {

// The card number is the id within its set: 1001 gets "1", and a variant with id 1501 gets "501".
QVariantMap card(qint64 id, int rarity, bool hasImage)
{
    return {
        {"id", id},
        {"name", QStringLiteral("Card %1").arg(id)},
        {"card_number_prefix", "SV"},
        {"card_number", QString::number(id % 1000)},
        {"rarity", rarity},
        {"description", "A card"},
        {"has_image", hasImage ? 1 : 0},
        {"thumb", QStringLiteral("https://img.example/cards/%1.png").arg(id)},
        {"image", QStringLiteral("https://img.example/cards/%1.png").arg(id)},
        {"image_full", QStringLiteral("https://img.example/cards/%1_full.png").arg(id)},
    };
}

QVariantMap variant(qint64 id, qint64 parent, int rarity)
{
    QVariantMap row = card(id, rarity);
    row.insert("parent_card", parent);
    return row;
}

QVariantMap set(qint64 id, double released, int cardCount)
{
    return {
        {"setid", id},
        {"name", QStringLiteral("Set %1").arg(id)},
        {"name_alt", QStringLiteral("セット %1").arg(id)},
        {"description", ""},
        {"card_count", cardCount},
        {"secret_count", 0},
        {"variant_count", 0},
        {"date_released", released},
        {"image_logo", QStringLiteral("https://img.example/sets/%1/logo.png").arg(id)},
        {"image_symbol", QStringLiteral("https://img.example/sets/%1/symbol.png").arg(id)},
    };
}

// Variant i belongs to card i, so there should be no more variants than cards. setResult(1, 4, 1)
// gives cards 1001 to 1004 and variant 1501 under 1001. Beyond 500 cards the card ids would run
// into those of the variants.
QVariantMap setResult(qint64 setID, int cards, int variants)
{
    QVariantList cardRows;
    for (int i = 1; i <= cards; ++i)
        cardRows.append(card(setID * 1000 + i));
    QVariantList variantRows;
    for (int i = 1; i <= variants; ++i)
        variantRows.append(variant(setID * 1000 + 500 + i, setID * 1000 + i));
    return {{"set", set(setID, 1600000000, cards)}, {"cards", cardRows}, {"variants", variantRows}};
}

QVariantMap series(qint64 id, int language, double dateLatest, const QList<qint64> &setIDs)
{
    // A series row is a set row with further fields, so it also carries the set's keys, such as
    // "setid".
    QVariantMap row = set(id, dateLatest);
    row.insert("accent_color", "#00B5FF");
    row.insert("language", language);
    row.insert("date_latest", dateLatest);
    QVariantList sets;
    // Release dates rise with the id, set 2 one second after set 1, which gives the sets a
    // definite order. Their card count stays 0 here, unlike in setResult().
    for (const qint64 setID : setIDs)
        sets.append(set(setID, 1600000000 + double(setID)));
    row.insert("sets", sets);
    row.insert("collections", QVariantList{});
    return row;
}

} // namespace rows

namespace {
// Reserved for drain(): answer() treats this name apart, so no script should use it.
const QString kDrainMethod = QStringLiteral("Gateway.drain");
}

ScriptedGateway::ScriptedGateway()
{
    // The server has to listen before the loader is made, which is given its address.
    EXPECT_TRUE(m_server.listen());
    m_server.setHandler([this](const auto &request, const auto &responder) { answer(request, responder); });
    m_loader = std::make_unique<AMFLoader>(m_server.url());
}

ScriptedGateway::~ScriptedGateway() = default;

QList<ScriptedCall> ScriptedGateway::callsOf(const QString &method) const
{
    QList<ScriptedCall> found;
    for (const ScriptedCall &call : calls) {
        if (call.method == method)
            found.append(call);
    }
    return found;
}

// Handles one request: the script runs on arrival even while answers are held, so a held reply is
// already fixed and later script changes do not touch it.
void ScriptedGateway::answer(const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder)
{
    const auto read = AmfReader::readPacket(request.body);
    if (!read.ok() || read.value.messages.empty()) {
        // The test is marked as failed and the client gets no answer.
        ADD_FAILURE() << "unreadable call";
        return;
    }
    QString id;
    for (const AmfHeader &header : read.value.headers) {
        // The client's request id travels in a packet header and goes back as "requestID" in the
        // envelope or fault.
        if (header.name == "request")
            id = header.value.value(u"id").toString();
    }
    const AmfMessage &message = read.value.messages[0];
    ScriptedCall call{message.targetUri, message.body.toVariant().toList()};
    const bool drainCall = call.method == kDrainMethod;
    if (!drainCall) {
        // Drain calls stay out of the list and the counters, so tests can count the store's calls
        // alone.
        calls.append(call);
        ++m_outstanding;
        maxOutstanding = std::max(maxOutstanding, m_outstanding);
    }

    const auto script = m_scripts.find(call.method);
    const Reply reply = script != m_scripts.end() ? script->second(call) : Reply{{}, true, true};
    QByteArray packet;
    if (reply.fail) {
        // A failing script answers on the status target with a fault. A reply whose status is
        // merely false still takes the result target below, as an ordinary envelope.
        const AmfValue fault = AmfValue::map({{"requestID", id}, {"errors", AmfValue::List{"failed"}}, {"faultCode", "ERROR"}});
        packet = AmfWriter::answerPacket({{AmfWriter::statusTarget(message.responseUri), "null", fault}});
    } else {
        // "Mirabind.fetchSets" gives the service "Mirabind" and the method "fetchSets".
        const QStringList name = call.method.split('.');
        const AmfValue envelope = AmfValue::map({
            {"requestID", id},
            {"status", reply.status},
            {"curtime", 1700000000},
            {"params", AmfValue::fromVariant(reply.params)},
            {"method", name.value(1)},
            {"service", name.value(0)},
            {"errors", AmfValue::List{}},
        });
        packet = AmfWriter::answerPacket({{AmfWriter::resultTarget(message.responseUri), "null", envelope}});
    }
    // Answered ahead of the holding check, so drain() also works while other answers are held.
    if (drainCall) {
        responder.send(200, "application/x-amf", packet);
        return;
    }
    if (m_holding) {
        // The call stays counted as outstanding until release() sends its answer.
        m_pending.append({packet, responder});
        return;
    }
    --m_outstanding;
    responder.send(200, "application/x-amf", packet);
}

bool ScriptedGateway::drain()
{
    bool answered = false;
    m_loader->makeRequest(kDrainMethod, {}, [&](const AMFLoaderEventPtr &) { answered = true; });
    return testsupport::waitFor([&] { return answered; });
}

void ScriptedGateway::release()
{
    m_holding = false;
    // The list is moved out first and holding is already off, so the loop works on a fixed list.
    // Answers go out in the order their calls came in.
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const Pending &p : pending) {
        --m_outstanding;
        p.responder.send(200, "application/x-amf", p.packet);
    }
}

void CatalogueFixture::SetUp()
{
    // makeStore() reads this directory, so it has to be set before a store is made.
    AppConfig::instance().setStorageDir(storage.path());
}

void CatalogueFixture::TearDown()
{
    // Members are destroyed in reverse order, which would take the listener and the recorded lists
    // away before the store. Resetting it here lets the store go first, while all it refers to
    // still exists.
    store.reset();
}

TeskDB &CatalogueFixture::makeStore()
{
    store = std::make_unique<TeskDB>(AppConfig::instance().storageDir());
    store->setClient(gateway.loader());
    store->setCacheEnabled(true);
    store->setCountingSwitches(false, false);
    // Returning true reports the message as accepted, though nothing reaches the disk.
    store->setFileWriter([this](const QVariantMap &message) {
        writes.append(message);
        return true;
    });
    for (const QString &type :
         {TeskDB::EVENT_SERIES_LOADING, TeskDB::EVENT_SERIES_LOADED, TeskDB::EVENT_SERIES_LOAD_FAILED,
          TeskDB::EVENT_SETS_LOADING, TeskDB::EVENT_SET_LOADED, TeskDB::EVENT_SET_LOAD_FAILED,
          TeskDB::EVENT_SETS_RELEASED, TeskDB::EVENT_PRICES_LOAD_FAILED, TeskDB::EVENT_FULL_LOAD_START, TeskDB::EVENT_FULL_LOAD_COMPLETE,
          TeskDB::EVENT_COLLECTION_UPDATED}) {
        // A list payload becomes "type:1,2", a map with an id "type:1", and other events keep the
        // bare type. Types outside the list above are not recorded.
        store->addEventListener(type, &listener, [this](const Event &e) {
            const QVariantMap data = e.data.toMap();
            if (e.data.metaType().id() == QMetaType::QVariantList)
                events << e.type + ":" + e.data.toStringList().join(",");
            else if (data.contains("id"))
                events << e.type + ":" + data.value("id").toString();
            else
                events << e.type;
        });
    }
    return *store;
}

void CatalogueFixture::writeFile(const QString &name, const QByteArray &text, qint64 ageSeconds)
{
    const QString path = storage.file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // setFileTime() needs an open file. The time is set after the content is written and closed,
    // so that writing cannot renew it, and ReadWrite is used because WriteOnly would empty the
    // file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

void CatalogueFixture::writeSetFile(qint64 setID, const QVariant &result, qint64 ageSeconds)
{
    writeFile(QStringLiteral("json/sets/%1.json").arg(setID), JsonText::serialize(result), ageSeconds);
}

void CatalogueFixture::answerSeries(const QVariantList &series)
{
    // The rows are captured by value, since the script is called long after this function has
    // returned.
    gateway.on("Mirabind.fetchSeries", [series](const ScriptedCall &) {
        return ScriptedGateway::Reply{{{"series", series}}};
    });
}

void CatalogueFixture::answerSets(std::function<QVariantMap(qint64)> resultFor)
{
    gateway.on("Mirabind.fetchSets", [resultFor](const ScriptedCall &call) {
        QVariantList results;
        // The first argument is the list of ids, and each one gets a result, even an id that
        // belongs to no set.
        for (const QVariant &id : call.arguments.value(0).toList())
            results.append(resultFor(id.toLongLong()));
        return ScriptedGateway::Reply{{{"sets", results}}};
    });
}

void CatalogueFixture::loadSeries(const QVariantList &series)
{
    answerSeries(series);
    if (!store)
        makeStore();
    store->initialize();
    // An earlier series_loaded meets this at once, so clear the events before loading a second
    // time.
    ASSERT_TRUE(testsupport::waitFor([&] { return events.contains(TeskDB::EVENT_SERIES_LOADED); }));
}

QStringList CatalogueFixture::eventsNamed(const QString &prefix) const
{
    QStringList found;
    for (const QString &e : events) {
        // Matches by prefix, so "set_loaded" also finds "set_loaded:2", and the data stays in the
        // result.
        if (e.startsWith(prefix))
            found << e;
    }
    return found;
}
