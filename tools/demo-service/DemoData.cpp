/*
 * Constructing a DemoData registers every demo feature's endpoints on its service.
 */
#include "DemoData.h"

#include "DemoReplies.h"

namespace morvane::demo {

DemoData::DemoData(service::FakeService &service)
    : m_service(service)
{
    registerDemoFeatures(m_service);
}

} // namespace morvane::demo
