#pragma once
// A burst of pieces: each time the object is shown, its children fly out from where they
// sit in the template, fall under gravity, spin and shrink away over `duration`. The
// pieces are whatever the children draw (small meshes in the world, images on the
// interface); nothing is made while it plays, so pooled effects can show it again and
// again. Interface pieces move by anchored position, in canvas units.

#include <random>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace Nabtopia::Platform {

class ParticleBurst : public Component {
    NAB_COMPONENT(ParticleBurst)
public:
    float duration = 0.8f;   // seconds until the pieces have shrunk to endScale
    float speedMin = 1.0f;   // units per second, drawn per piece
    float speedMax = 2.0f;
    float upward = 0.0f;     // added to every piece's upward speed (a fountain)
    float gravity = 0.0f;    // units per second squared, pulling down the parent's y axis
    bool planar = false;     // directions in the x-y plane only (interface bursts)
    float startScale = 1.0f; // of each piece's own scale
    float endScale = 0.0f;
    float spin = 0.0f;       // degrees per second, each piece around its own random axis

    static void Describe(Fields<ParticleBurst>& f);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool playing() const { return playing_; }
    // Seconds since the burst was last shown.
    float age() const { return age_; }
    // Fixes the pieces' random directions (tests, repeatable captures).
    void Seed(unsigned seed) { random_.seed(seed); }

private:
    struct Piece {
        Transform* transform;  // a child; children live as long as this component
        Vector3 origin;
        Vector3 scale;
        Quaternion rotation;
        Vector3 velocity;
        Vector3 axis;
    };
    void Pose(Piece& p, float t) const;

    std::vector<Piece> pieces_;
    std::minstd_rand random_{std::random_device{}()};
    float age_ = 0.0f;
    bool playing_ = false;
};

}  // namespace Nabtopia::Platform
