#pragma once

#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"

#include "TestSupport.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace gatewaycall {

// One call on a client, waited for; the outcome's params. A call that fails fails the test.
inline QVariantMap call(AMFLoader &loader, const QString &method, const QVariantList &args)
{
    AMFLoaderEventPtr outcome;
    loader.makeRequest(method, args, [&](const AMFLoaderEventPtr &e) { outcome = e; });
    EXPECT_TRUE(testsupport::waitFor([&] { return outcome != nullptr; }, 20000)) << method.toStdString();
    EXPECT_TRUE(outcome && outcome->success)
        << method.toStdString() << ": " << (outcome ? outcome->errorString.toStdString() : "");
    return outcome ? outcome->params.toMap() : QVariantMap();
}

} // namespace gatewaycall
