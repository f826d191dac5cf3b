#include "DemoData.h"

#include "DemoAuth.h"
#include "DemoCatalog.h"

namespace morvane::demo {

DemoData::DemoData(service::FakeService &service)
    : m_service(service)
{
    registerAuth(m_service);
    registerQSets(m_service);
    registerQuestions(m_service);
}

} // namespace morvane::demo
