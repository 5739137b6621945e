#include "platform/physics/BulletSetup.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Nabtopia::Platform::BulletSetup {

void ContactIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    // Same numbering as Bullet's own (static and kinematic objects take no part), so the
    // base class can store and build the islands from it.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
}

btScalar IslandIterationSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                           int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                           const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                           btDispatcher* dispatcher) {
    int iterations = 0;
    for (int i = 0; i < numBodies; ++i) iterations = std::max(iterations, bodies[i]->getUserIndex2());
    if (iterations <= 0 || iterations == info.m_numIterations)
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    btContactSolverInfo local = info;
    local.m_numIterations = iterations;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, local, debugDrawer, dispatcher);
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Replace the island manager the base made, the way the base allocates and frees it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* mem = btAlignedAlloc(sizeof(ContactIslandManager), 16);
    m_islandManager = new (mem) ContactIslandManager();
    m_ownsIslandManager = true;
}

WorldParts::WorldParts() {
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    btContactSolverInfo& info = world.getSolverInfo();
    // Straight fingers hold a round prize only with friction in both tangent directions.
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Every penetration is pushed out by position alone: pushed out through velocity, a
    // body that sank in during a step came out faster than it went in and bounced too high.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0;
    // Statics move rarely; the world refreshes their bounds when they do.
    world.setForceUpdateAllAabbs(false);
    // Bodies fall asleep after 0.4 s below their thresholds, not Bullet's 2 s: prizes
    // dropped into the pile every couple of seconds kept the whole pile awake. Bullet
    // keeps this setting process-wide; every world here uses the same value.
    gDeactivationTime = btScalar(0.4);
}

void SetSleepEnergy(btRigidBody& body, float energyPerMass, const btVector3& unitInertia) {
    const btScalar twice = std::max(btScalar(0), btScalar(2) * btScalar(energyPerMass));
    const btScalar inertia = std::max({unitInertia.x(), unitInertia.y(), unitInertia.z(), btScalar(1e-6)});
    body.setSleepingThresholds(std::sqrt(twice), std::sqrt(twice / inertia));
}

}  // namespace Nabtopia::Platform::BulletSetup
