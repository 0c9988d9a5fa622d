/*
 * Links a collector to at most one body by listing it in that body's collectors, and unlists it on
 * detach or destruction. Gathered contacts survive detaching.
 */
#include "platform/phys/ContactCollector.h"

#include "platform/phys/Body.h"

#include <algorithm>

namespace phys
{

ContactCollector::~ContactCollector()
{
    Detach();
}

void ContactCollector::Attach(Body* target)
{
    Detach();
    body = target;
    if (body)
        body->collectors.push_back(this);
}

void ContactCollector::Detach()
{
    if (!body)
        return;
    auto& list = body->collectors;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    body = nullptr;
}

} // namespace phys
