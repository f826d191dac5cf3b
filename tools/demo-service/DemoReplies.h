#pragma once

#include "server/FakeService.h"

#include <QJsonObject>
#include <QJsonValue>

// What every demo endpoint answers with, and how a feature's endpoints join
// the demo service.
namespace morvane::demo {

// The service envelope around `data`: {"ok":true,"code":0,"msg":"ok","data":…}.
QByteArray envelope(const QJsonValue &data);
service::ScriptedReply ok(const QJsonValue &data);
// A refusal with the service's code and message, on HTTP `status`, with
// `data` when given.
service::ScriptedReply refusal(int code, const QString &msg, int status = 200,
                               const QJsonValue &data = QJsonValue::Undefined);
// The request's JSON body as an object (empty when it is not one).
QJsonObject bodyOf(const service::RecordedRequest &request);

// A feature's demo file registers its endpoints with one line at namespace
// scope:  const bool registered = addDemoFeature(registerQSets);
using DemoFeature = void (*)(service::FakeService &);
bool addDemoFeature(DemoFeature feature);
void registerDemoFeatures(service::FakeService &service);

// Whether the demo phone has paid this transaction number (a store order's).
bool demoPaymentScanned(const QString &trxNo);

} // namespace morvane::demo
