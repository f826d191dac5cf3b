#pragma once

#include "server/FakeService.h"

namespace morvane::demo {

// Sample data and in-memory state of the demo service. Each feature adds its
// endpoints in a file of its own (Demo<Feature>.cpp), which registers them
// with `addDemoFeature` (DemoReplies.h).
class DemoData
{
public:
    explicit DemoData(service::FakeService &service);

private:
    service::FakeService &m_service;
};

} // namespace morvane::demo
