#pragma once

#include "Mirabind.h"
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

// The user signs up on that device, which then calls as them; the sign-up answer.
inline QVariantMap signUpOn(AMFLoader &device, const QString &deviceId, const QString &user, const QString &email,
                            const QString &password)
{
    device.addHeader("deviceID", deviceId);
    const QVariantMap answer = call(device, "TeskUser.register", {user, email, password});
    device.addHeader("app", Mirabind::appHeader(true, answer.value("sessionid").toString()));
    return answer;
}

// The user signs in on that device; the answer carries the session for whoever takes it on.
inline QVariantMap logInOn(AMFLoader &device, const QString &deviceId, const QString &user, const QString &password)
{
    device.addHeader("deviceID", deviceId);
    return call(device, "TeskUser.login", {user, password});
}

} // namespace gatewaycall
