#pragma once

#include "platform/phys/Math.h"

#include <vector>

namespace phys
{

class Body;

struct ContactPoint {
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    Vector4 position;
    Vector4 normal; // on bodyB, pointing toward bodyA
    float distance = 0.0f;
};

// Gathers the contact points of one body, after every sub-step; a lasting contact is gathered again each
// sub-step. The owner empties it when it has read it.
class ContactCollector
{
public:
    ContactCollector() = default;
    ContactCollector(const ContactCollector&) = delete;
    ContactCollector& operator=(const ContactCollector&) = delete;
    ~ContactCollector();

    void Attach(Body* body);
    void Detach();
    Body* GetBody() const { return body; }

    const std::vector<ContactPoint>& GetContacts() const { return contacts; }
    void Clear() { contacts.clear(); }
    void Add(const ContactPoint& contact) { contacts.push_back(contact); }

private:
    Body* body = nullptr;
    std::vector<ContactPoint> contacts;
};

} // namespace phys
