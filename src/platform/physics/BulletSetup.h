#pragma once
// The Bullet world as the engine configures it, shared with the benchmark's bare-Bullet
// baseline so that both run the same solver settings.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace Nabtopia::Platform::BulletSetup {

// Convex margins: Bullet's default 4 cm is thicker than a claw finger.
inline constexpr btScalar kMargin = btScalar(0.004);

// Islands from touching pairs only. Bullet unites every pair whose bounds overlap, so a
// resting prize next to an awake finger shared its island and never slept.
class ContactIslandManager : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

// Solves each island batch with the iteration count its bodies ask for (the largest
// btCollisionObject::getUserIndex2() among them; 0 or less means the world default).
class IslandIterationSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);
};

// Everything one world needs, in construction order.
struct WorldParts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    IslandIterationSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    WorldParts();
};

// Sleep thresholds from a kinetic energy per unit mass (the Rigidbody setting). Bullet
// compares linear and angular speed separately: each may carry that energy, the angular
// one through the body's largest inertia per unit mass. A fixed angular speed would keep
// a small prize rocking on its round side awake for good.
void SetSleepEnergy(btRigidBody& body, float energyPerMass, const btVector3& unitInertia);

}  // namespace Nabtopia::Platform::BulletSetup
