#include "DemoData.h"

namespace morvane::demo {

DemoData::DemoData(service::FakeService &service)
    : m_service(service)
{
}

} // namespace morvane::demo
