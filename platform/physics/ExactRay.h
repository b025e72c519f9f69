#pragma once

#include <btBulletCollisionCommon.h>

namespace lj {

// Casts a ray from inFrom to inTo through the world's broadphase, as btCollisionWorld::rayTest
// does, handing every hit to ioResult. Boxes (the level's ledges, its crates) are met exactly by
// the slab method, at a fraction of the cost of Bullet's convex caster; other shapes go through
// Bullet's own test. A ray that starts inside a box does not hit it.
void CastExactRay(const btCollisionWorld& inWorld, const btVector3& inFrom, const btVector3& inTo,
                  btCollisionWorld::RayResultCallback& ioResult);

// The ray (inFrom to inTo, in the box's own frame) against a box of those half extents centred
// on the origin: true with the entry fraction and the face's outward normal when it enters the
// box between its two ends.
bool RayEntersBox(const btVector3& inFrom, const btVector3& inTo, const btVector3& inHalfExtents, btScalar& outFraction,
                  btVector3& outNormal);

} // namespace lj
