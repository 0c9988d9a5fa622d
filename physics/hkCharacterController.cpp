/*
 * Sweeps a box through the physics world to walk, slide, climb steps, fall and jump, with no rigid
 * body of its own. Step drives it: SetPhantomBox sizes the phantom that the sweeps query, a short
 * downward sweep decides onGround, SlideMove travels along obstacles, and StepUp retries from a
 * raised position when a wall stopped the slide. These share velocity, which SlideMove trims at
 * each contact, and a remaining travel budget passed by reference. AddToWorld has to come first,
 * because until then there is no phantom to sweep with and Step moves nothing.
 */
#include "physics/hkCharacterController.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "physics/CheckedValue.h"
#include "physics/KitVector.h"
#include "physics/RigidBody.h"
#include "platform/phys/Body.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

constexpr float SLIDE_FACTOR = 1.01f; // a little extra push away from the surface slid along
constexpr int MAX_SLIDE_ITERATIONS = 4;
constexpr float MAX_ESCAPE_DISTANCE = 1.0f;
constexpr float MIN_SWEEP_LENGTH = 1e-6f;
// The cast box keeps sharp edges, so that a step just above the stairs height is not climbed on a rounded corner.
constexpr float CAST_MARGIN = 0.005f;

// Returns a reference so that callers can write a single axis. An axis other than 0 or 1 means z.
float& Component(Vector3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Zero for a vector too short to have a direction.
Vector3 Normalized(const Vector3& v)
{
    float length = v.Length();
    return length > FLT_MIN ? v / length : VECTOR3_ZERO;
}

} // namespace

CharacterControllerInfo::CharacterControllerInfo()
    : position{0.0f, 0.0f, 0.0f, 0.0f}, halfExtents{0.5f, 0.5f, 1.0f, 0.0f}, upAxis(2),
      jumpHeight(1.0f), gravity{0.0f, 0.0f, -19.62f, 0.0f}, stairsHeight(0.5f), minStepNormal(0.01f),
      alwaysStepUp(false), pushingForce(400.0f), pushRestitution(0.9f)
{
}

// Cast shape and phantom stay null until AddToWorld; the half extents and position kept here are
// what it builds them from.
hkCharacterController::hkCharacterController(const CharacterControllerInfo& info)
    : upAxis(info.upAxis), alwaysStepUp(info.alwaysStepUp), gravity(FromHavok(info.gravity)),
      jumpHeight(info.jumpHeight), stairsHeight(info.stairsHeight), minStepNormal(info.minStepNormal),
      halfExtents(FromHavok(info.halfExtents)), phantomHalfExtents(FromHavok(info.halfExtents)),
      position(FromHavok(info.position)), pushingForce(info.pushingForce), pushRestitution(info.pushRestitution)
{
    if (upAxis < 0 || upAxis > 2) {
        DebugWarning("hkCharacterController: up axis %d is not an axis, using 2\n", upAxis);
        upAxis = 2;
    }
}

hkCharacterController::~hkCharacterController()
{
    if (shape)
        shape->RemoveReference();
    if (phantom)
        phantom->RemoveReference();
}

// A repeated call, or a null world, does nothing. The cast shape and the phantom's box are
// separate objects because SetPhantomBox resizes the latter for each move, while the swept box
// must keep the character's size.
void hkCharacterController::AddToWorld(phys::World* world)
{
    if (phantom || !world)
        return;
    shape = phys::BoxShape::Create(ToKit(halfExtents), CAST_MARGIN);
    phys::BoxShape* phantomShape = phys::BoxShape::Create(ToKit(phantomHalfExtents));
    phantom = phys::ShapePhantom::Create(phantomShape, phys::Transform{ToKit(position), {}});
    // Drops the creation reference; from here the phantom holds the box, and SetPhantomBox reaches
    // it through GetShape.
    phantomShape->RemoveReference();
    world->AddPhantom(phantom);
}

void hkCharacterController::Step(float dt, const HavokVector4& desired)
{
    Vector3 displacement = velocity * dt + FromHavok(desired);
    onGround = false;
    if (!phantom)
        return;
    // Has to precede the sweeps below, which only meet bodies overlapping this box.
    SetPhantomBox(displacement, true);
    // One budget for the slide and the step-up together, so climbing a step does not earn a second
    // full move.
    float remaining = displacement.Length() + skin;

    SweepHit floor;
    if (Sweep(position, position - Up() * skin, floor)) {
        PushBody(floor);
        // A negative t is a penetration depth, so the escape aims for twice that depth along the
        // normal: at t = -0.05 the target lies 0.1 out of the floor.
        if (floor.t < 0.0f)
            MoveTo(position + floor.normal * (-2.0f * floor.t), true);
        onGround = true;
    }

    // The end starts where the floor check left the character, so an escape move is kept by a still step.
    Vector3 end = position;
    bool blocked = SlideMove(position, displacement, end, remaining);
    // Passes end as both start and result, which works because StepUp writes its result only in
    // its last statement.
    if (onGround && (blocked || alwaysStepUp))
        StepUp(end, displacement, end, remaining);
    position = end;

    // Gravity is added after the move, so it first shows in the next step's displacement. On the
    // ground a downward velocity is cleared whole, sideways part included, while a rising one is
    // kept so that a jump survives the floor check.
    if (!onGround)
        velocity += gravity * dt;
    else if (UpComponent(velocity) < 0.0f)
        velocity = VECTOR3_ZERO;
}

// The launch speed is sqrt(2 * height * gravity), directed against gravity: height 1 and gravity
// 19.62 give about 6.26. onGround stays true until the next Step, so the test for upward velocity
// is what refuses a second jump before then. Zero gravity is refused too, as the division needs a
// length.
bool hkCharacterController::Jump()
{
    float gravityLength = gravity.Length();
    if (!onGround || UpComponent(velocity) >= FLT_MIN || !(gravityLength > 0.0f))
        return false;
    velocity += gravity * (-std::sqrt(2.0f * jumpHeight * gravityLength) / gravityLength);
    return true;
}

// Places the character without sweeping; the phantom follows at the next Step.
void hkCharacterController::SetPosition(const HavokVector4& newPosition)
{
    position = FromHavok(newPosition);
}

HavokVector4 hkCharacterController::GetPosition() const
{
    return ToHavok(position);
}

HavokVector4 hkCharacterController::GetVelocity() const
{
    return ToHavok(velocity);
}

void hkCharacterController::SetHalfExtents(const HavokVector4& newHalfExtents)
{
    halfExtents = FromHavok(newHalfExtents);
    phantomHalfExtents = halfExtents;
    if (shape)
        shape->SetHalfExtents(ToKit(halfExtents));
}

HavokVector4 hkCharacterController::GetHalfExtents() const
{
    return ToHavok(halfExtents);
}

void hkCharacterController::Serialize(Serializer* serializer, const char* /*name*/)
{
    SerializeCheckedFloat(serializer, "Min. Step Normal", &minStepNormal, -FLT_MAX);
    SerializeCheckedFloat(serializer, "Stairs Height", &stairsHeight, 0.0f);
    SerializeCheckedFloat(serializer, "Floor Check Distance", &floorCheckDistance, -FLT_MAX);
    SerializeCheckedFloat(serializer, "Overbounce", &overbounce, -FLT_MAX);
    SerializeCheckedFloat(serializer, "Pushing Force", &pushingForce, -FLT_MAX);
}

// Leaves hit untouched and returns false when nothing is met. Needs the phantom to exist and to be
// sized around the sweep.
bool hkCharacterController::Sweep(const Vector3& from, const Vector3& to, SweepHit& hit) const
{
    phys::ShapeCastHit kitHit;
    if (!phantom->LinearCast(*shape, phys::Transform{ToKit(from), {}}, ToKit(to), ignorePenetration, kitHit))
        return false;
    hit.t = kitHit.fraction;
    // A negative fraction is relative to the sweep length, so multiplying by that length gives a
    // depth in world units. The minimum keeps a zero-length sweep from turning a penetration into
    // 0.
    if (hit.t < 0.0f)
        hit.t *= std::max((to - from).Length(), MIN_SWEEP_LENGTH);
    hit.point = FromKit(kitHit.point);
    hit.normal = Normalized(FromKit(kitHit.normal));
    hit.collidable = kitHit.collidable;
    return true;
}

// Fits the phantom around the box at both ends of the move, with the skin added on the side of
// travel. reachUp also covers the floor check below and the step-up above. Standing still with a z
// half extent of 1, skin 0.1 and stairs 0.5, z runs from -1.2 to +1.5 about the position, giving a
// half extent of 1.35 centred 0.15 higher.
void hkCharacterController::SetPhantomBox(const Vector3& displacement, bool reachUp)
{
    Vector3 low = position;
    Vector3 high = position;
    Vector3 move = displacement;
    for (int axis = 0; axis < 3; ++axis) {
        float d = Component(move, axis);
        Component(low, axis) += d <= 0.0f ? d - skin : 0.0f;
        Component(high, axis) += d > 0.0f ? d + skin : 0.0f;
    }
    if (reachUp) {
        Component(low, upAxis) -= skin;
        Component(high, upAxis) += stairsHeight;
    }
    Vector3 min = low - phantomHalfExtents;
    Vector3 max = high + phantomHalfExtents;
    phys::ShapePhantom& box = *phantom;
    static_cast<phys::BoxShape*>(box.GetShape())->SetHalfExtents(ToKit((max - min) * 0.5f));
    box.SetTransform(phys::Transform{ToKit((min + max) * 0.5f), {}});
}

// Moves from start until the displacement or the budget is used up, turning along each surface
// met, and returns true if one was too steep to walk on. A displacement too short to matter
// returns before end is written, so callers set end beforehand.
bool hkCharacterController::SlideMove(const Vector3& start, Vector3 displacement, Vector3& end, float& remaining)
{
    float length = displacement.Length();
    if (length < FLT_MIN)
        return false;
    if (length > remaining) {
        displacement = Normalized(displacement) * remaining;
        length = remaining;
    }
    const Vector3 initial = displacement;
    bool blocked = false;
    Vector3 previousNormal = VECTOR3_ZERO;
    Vector3 current = start;
    Vector3 target = start + displacement;
    for (int i = 0; remaining > 0.0f; ++i) {
        SweepHit hit;
        if (!Sweep(current, target, hit)) {
            remaining -= length;
            current = target;
            break;
        }
        float t = std::max(hit.t, 0.0f);
        Vector3 normal = hit.normal;
        // Removes the speed along the normal, so later steps do not keep driving into this
        // surface.
        velocity -= normal * velocity.Dot(normal);

        if (i == 1 && t < FLT_EPSILON && normal.Dot(previousNormal) < 0.0f) {
            // In a crease of two surfaces facing each other the motion follows their common line.
            Vector3 crease = Normalized(previousNormal.Cross(normal));
            float along = crease.Dot(displacement);
            // Directly opposed surfaces, such as normals (1,0,0) and (-1,0,0), have a zero cross
            // product and no common line, so the move ends here.
            if (std::fabs(along) < FLT_EPSILON)
                break;
            displacement = crease * along;
        } else {
            previousNormal = normal;
            remaining -= t * length;
            current = target = current + (target - current) * t;
            if (t < 1.0f) {
                if (std::fabs(UpComponent(normal)) < minStepNormal)
                    blocked = true;
                // With displacement (1,0,0) and normal (-0.6,0,0.8) the dot product is -0.6 and
                // the result about (0.636,0,0.485), which points slightly off the surface instead
                // of exactly along it.
                displacement -= normal * (SLIDE_FACTOR * normal.Dot(displacement));
                PushBody(hit);
                // A slide that no longer advances in the original direction ends, which prevents
                // bouncing back and forth in corners.
                if (displacement.Dot(initial) <= 0.0f)
                    break;
                length = displacement.Length();
                // The slide is not shortened by the distance already covered, so the budget has to
                // cap it: a budget of 1.1 less 0.5 travelled cuts a slide of 0.8 to 0.6.
                if (length > remaining) {
                    displacement = Normalized(displacement) * remaining;
                    length = remaining;
                }
                target = current + displacement;
            }
        }
        if (i + 1 == MAX_SLIDE_ITERATIONS)
            break;
    }
    end = current;
    return blocked;
}

// Lifts by up to stairsHeight, slides with what is left of the budget, then lowers by up to
// stairsHeight. Over a step 0.3 high with stairsHeight 0.5, the downward sweep stops at fraction
// 0.4, a drop of 0.2, so the character ends 0.3 higher. Penetrating hits count as no movement.
void hkCharacterController::StepUp(const Vector3& start, const Vector3& displacement, Vector3& end, float& remaining)
{
    Vector3 up = start + Up() * stairsHeight;
    SweepHit hit;
    float s = Sweep(start, up, hit) ? std::max(hit.t, 0.0f) : 1.0f;
    Vector3 raised = start + (up - start) * s;

    Vector3 moved = raised;
    SlideMove(raised, displacement, moved, remaining);

    Vector3 down = moved - Up() * stairsHeight;
    s = Sweep(moved, down, hit) ? std::max(hit.t, 0.0f) : 1.0f;
    end = moved + (down - moved) * s;
}

// Slides to the target with penetrations ignored, since the overlap being escaped would otherwise
// stop the sweep at its start. The flag must be cleared again before ordinary sweeps, and the
// travel is capped by MAX_ESCAPE_DISTANCE.
void hkCharacterController::MoveTo(const Vector3& target, bool penetrationFlag)
{
    Vector3 displacement = target - position;
    SetPhantomBox(displacement, false);
    ignorePenetration = penetrationFlag;
    float remaining = MAX_ESCAPE_DISTANCE;
    Vector3 end = position;
    SlideMove(position, displacement, end, remaining);
    ignorePenetration = false;
    position = end;
}

void hkCharacterController::PushBody(const SweepHit& hit)
{
    if (!hit.collidable || hit.collidable->IsPhantom())
        return;
    phys::Body* body = hit.collidable->GetBody();
    // A fixed body takes no force and has no speed to bounce.
    if (body->IsFixed() || EntityHasProperty(body, PROPERTY_NOT_PUSHED))
        return;
    Vector3 direction = hit.normal * -1.0f; // into the body
    EntityApplyForceAtPoint(body, direction * pushingForce, hit.point);
    Vector3 bodyVelocity = FromKit(body->GetLinearVelocity());
    float against = bodyVelocity.Dot(direction);
    // Reverses only the speed towards the character: with restitution 0.9, a body approaching at 2
    // leaves at 1.8.
    if (against < 0.0f)
        EntitySetLinearVelocity(body, bodyVelocity - direction * ((1.0f + pushRestitution) * against));
}

Vector3 hkCharacterController::Up() const
{
    Vector3 up;
    Component(up, upAxis) = 1.0f;
    return up;
}

float hkCharacterController::UpComponent(const Vector3& v) const
{
    // Component needs a writable vector, hence the copy.
    Vector3 copy = v;
    return Component(copy, upAxis);
}
