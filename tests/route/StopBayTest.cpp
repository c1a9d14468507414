/*
 * Checks how a stop's bay is laid over its trigger volume and when it pulses. The fixture builds a
 * route with a gate and a stop, hangs the bay's pad and four edges under the stop's marker, and
 * adds a bus in play. One test compares the pieces' footprints with the volume after a step. The
 * other switches the gate and then the stop's collider off, following the pad's red channel as the
 * route's next target changes.
 */
#include "route/StopBay.h"

#include "platform/core/Time.h"
#include "route/BusCollision.h"
#include "tests/support/SceneTest.h"

#include <algorithm>
#include <string>

namespace bg::test {
namespace {

// A stop as the level scene lays it out: a turned trigger volume on the route, its bay drawn by
// the first child, and a gate nearer the start.
class StopBayTest : public SceneTest {
protected:
    StopBayTest() {
        route = &Create("Route");
        gate = &Create("CheckPoint1", route);
        gate->SetTag("CheckPoint");
        gate->GetTransform().SetPosition(Vector3(0, 0, 20));
        gate->AddComponent<BoxCollider>().isTrigger = true;
        stop = &Create("PickPoint", route);
        stop->SetTag("PickPoint");
        stop->GetTransform().SetPosition(Vector3(30, 0, 60));
        // The turn makes the layout test strict: pieces placed along the world axes would miss the
        // volume's frame.
        stop->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0)));
        box = &stop->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(5, 4, 6);
        // With a height of 4, a centre at 2 puts the bottom of the volume at the stop's own ground
        // level.
        box->center = Vector3(0, 2, 0);
        SceneObject& marker = Create("Marker", stop);
        // The old drawing: a bay behind the volume, where the bus parks.
        marker.GetTransform().SetLocalPosition(Vector3(0, 0, -9));
        bay = &marker.AddComponent<StopBay>();
        bay->volume = box;
        bay->route = route;
        bay->pad = &Piece("Pad", marker);
        // Red 0.8 is the base that the brightness checks multiply, so it has to be set before the
        // first Step.
        bay->pad->InstanceMaterial().color = {0.8f, 0.6f, 0.2f, 1};
        for (int k = 0; k < 4; ++k)
            bay->edges.push_back(&Piece("Edge" + std::to_string(k), marker));
        SceneObject& bus = Create("Bus");
        bus.AddComponent<BusCollision>().Player = &bus;
        this->bus = &bus;
    }
    MeshRenderer& Piece(const std::string& name, SceneObject& parent) {
        auto& r = Create(name, &parent).AddComponent<MeshRenderer>();
        // This starting size differs from the volume's 5 by 6, so the footprint test passes only
        // if the bay resizes its pieces.
        r.size = Vector3(3.4f, 0.015f, 12.9f);
        return r;
    }
    /// Where a piece covers on the ground, in the volume's frame: centre and size.
    std::pair<Vector3, Vector3> Footprint(const MeshRenderer& piece) const {
        // The position is converted into the stop's frame, but the size is taken as it is, so the
        // result holds for pieces turned the same way as the stop.
        const Vector3 at = stop->GetTransform().InverseTransformPoint(piece.GetTransform().Position());
        return {Vector3(at.x, 0, at.z), Vector3(piece.size.x, 0, piece.size.z)};
    }

    SceneObject* route = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* stop = nullptr;
    SceneObject* bus = nullptr;
    BoxCollider* box = nullptr;
    StopBay* bay = nullptr;
};

TEST_F(StopBayTest, TheBayCoversTheTriggerVolumeExactlyWithItsEdgesOnTheSides) {
    Step();
    const auto [padAt, padSize] = Footprint(*bay->pad);
    EXPECT_NEAR(glm::length(padAt), 0, 1e-4f) << "centred on the volume, not where the bus parks";
    EXPECT_NEAR(padSize.x, 5, 1e-4f);
    EXPECT_NEAR(padSize.z, 6, 1e-4f);
    // Edges lie inside the volume, shifted in by half their width. With a width of 0.2 the first
    // is centred at -2.4 and covers -2.5 to -2.3. The order is -x, +x, -z, +z.
    const float w = bay->edgeWidth;
    const struct {
        Vector3 at, size;
    } expected[] = {{{-2.5f + w / 2, 0, 0}, {w, 0, 6}},
                    {{2.5f - w / 2, 0, 0}, {w, 0, 6}},
                    {{0, 0, -3 + w / 2}, {5, 0, w}},
                    {{0, 0, 3 - w / 2}, {5, 0, w}}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto [at, size] = Footprint(*bay->edges[k]);
        EXPECT_NEAR(glm::distance(at, expected[k].at), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(size, expected[k].size), 0, 1e-4f);
    }
}

TEST_F(StopBayTest, ItPulsesOnlyWhileTheStopIsTheRoutesNextTarget) {
    const auto redNow = [&] { return bay->pad->InstanceMaterial().color.r; };
    Step();
    EXPECT_NEAR(redNow(), 0.8f * bay->idleBrightness, 1e-4f) << "the gate comes first";

    // With the gate inactive, the stop becomes the next target.
    gate->SetActive(false);
    // The extremes start at the opposite ends so that the first samples replace them.
    float low = 1, high = 0;
    for (int i = 0; i < 90; ++i) { // a pulse and a half
        Step();
        low = std::min(low, redNow());
        high = std::max(high, redNow());
    }
    // Steps sample the pulse at intervals and may just miss its lowest point, hence the wider
    // tolerance. The peak is capped at 1, so it can be checked tightly.
    EXPECT_NEAR(low, 0.8f * bay->pulseLow, 0.01f);
    EXPECT_NEAR(high, 1.0f, 1e-4f) << "at its brightest, as bright as it goes";
    EXPECT_FLOAT_EQ(bay->Brightness(true, bay->pulseSeconds / 2), bay->pulseHigh);

    // Only the collider goes off; the stop object stays active, and that alone must end the pulse.
    box->SetEnabled(false); // reached: the stop reacts no more
    Step();
    EXPECT_NEAR(redNow(), 0.8f * bay->idleBrightness, 1e-4f);
}

} // namespace
} // namespace bg::test
