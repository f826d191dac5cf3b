#pragma once

#include "server/FakeService.h"

namespace morvane::demo {

// Sample data and in-memory state of the demo service. Each feature adds its
// endpoints in a register…() function of its own.
class DemoData
{
public:
    explicit DemoData(service::FakeService &service);

private:
    service::FakeService &m_service;
};

} // namespace morvane::demo
