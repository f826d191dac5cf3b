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

// For benchmarks (`--bench-items`, `--bench-chat`): the set list, the store's
// catalogue and the articles grow to `items` entries after the samples, each
// with a picture of its own address, and the learner has one more
// conversation of `chatMessages` messages. Zero: the samples only.
struct BenchScale
{
    int items = 0;
    int chatMessages = 0;
};
BenchScale &benchScale();

// Whether the demo phone has paid this transaction number (a store order's).
bool demoPaymentScanned(const QString &trxNo);

} // namespace morvane::demo
