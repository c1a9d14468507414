/*
 * On first activation the walker heads for the first point and starts its walk animation. While
 * the walk flag is set, each frame steps the figure toward the current destination; the reach
 * tests then choose the next point or end the walk. At the end the figure takes the pose of
 * `Passenger_Point`, and the derived class's Arrived decides what follows.
 */
#include "characters/PassengerWalker.h"

#include "characters/Steering.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <glm/geometric.hpp>

namespace {

constexpr float kDestinationReach = 0.2f;
constexpr float kMinFlatSquared = 1e-10f;

} // namespace

void PassengerWalker::OnFirstActive() {
    m_counter = 0;
    // at() throws on an empty path instead of reading past it.
    m_destination = points.at(0);
    pick();
}

void PassengerWalker::pick() {
    Owner().Require<bg::Animator>().Play("Walk");
    m_iswalk = true;
}

void PassengerWalker::OnFrame() {
    if (m_iswalk)
        Walk(speed * bg::Time::DeltaTime());
    bg::Transform& figure = GetTransform();
    // The counter stops at the last index: with 3 points it goes 0, 1, 2, and the destination then
    // stays on the last.
    if (glm::distance(figure.Position(), m_destination->GetTransform().Position()) <= kDestinationReach &&
        m_counter < static_cast<int>(points.size()) - 1) {
        ++m_counter;
        m_destination = points[m_counter];
    }
    // Measured to the last point itself, whatever the counter says, so coming within 0.2 of it
    // earlier on the path also ends the walk.
    if (glm::distance(figure.Position(), points.back()->GetTransform().Position()) <= kDestinationReach) {
        m_iswalk = false;
        const bg::Transform& place = Passenger_Point->GetTransform();
        figure.SetPosition(place.Position());
        figure.SetRotation(place.Rotation());
        Arrived();
    }
}

void PassengerWalker::Walk(float step) {
    bg::Transform& figure = GetTransform();
    const bg::Vector3 target = m_destination->GetTransform().Position();
    figure.SetPosition(MoveTowards(figure.Position(), target, step));
    // Turns about the vertical only, so the figure stays upright on ramps and stairs.
    bg::Vector3 flat = target - figure.Position();
    flat.y = 0;
    // Closer than 0.00001 units horizontally there is no usable heading, as with a target straight
    // above, so the figure keeps its facing.
    if (glm::dot(flat, flat) >= kMinFlatSquared)
        if (auto facing = LookRotation(flat, bg::Vector3(0, 1, 0)))
            figure.SetRotation(*facing);
}

void PassengerWalker::Describe(bg::ClassBuilder<PassengerWalker>& c) {
    c.Field("points", &PassengerWalker::points)
        .Field("speed", &PassengerWalker::speed)
        // Shown to dumps and the console; the walker sets them.
        .Field("counter", &PassengerWalker::m_counter)
        .Field("iswalk", &PassengerWalker::m_iswalk)
        .Field("destination", &PassengerWalker::m_destination)
        .Field("Passenger_Point", &PassengerWalker::Passenger_Point);
}
