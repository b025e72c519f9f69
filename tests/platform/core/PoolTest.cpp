/*
 * Checks how a scene's object pool reuses instances. Released ones wait separately for each
 * template, the next request for that template gets the latest release back at its new placement,
 * and a new instance appears only when none wait. Removing a waiting instance from the scene also
 * takes it out of the pool.
 */
#include "core/Scene.h"

#include <gtest/gtest.h>

using namespace lj;

TEST(ObjectPool, HandsOutTheInstanceReleasedLastFirst) {
    Scene scene;
    SceneObject& ledge = scene.CreateTemplate("ledge");
    SceneObject& a = scene.Pool().Obtain(ledge, Vec3(1, 0, 0), IdentityRotation());
    SceneObject& b = scene.Pool().Obtain(ledge, Vec3(2, 0, 0), IdentityRotation());
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.IsActiveInScene());

    // a goes in before b, so b must come back first and a second.
    scene.Pool().Release(a);
    scene.Pool().Release(b);
    scene.Pool().Release(b); // twice: nothing more happens
    EXPECT_FALSE(b.IsActiveInScene());
    EXPECT_EQ(scene.Pool().WaitingCount(ledge), 2u);

    SceneObject& first = scene.Pool().Obtain(ledge, Vec3(7, 0, 0), Euler(0, 90, 0));
    SceneObject& second = scene.Pool().Obtain(ledge, Vec3(8, 0, 0), IdentityRotation());
    EXPECT_EQ(&first, &b);
    EXPECT_EQ(&second, &a);
    EXPECT_EQ(first.GetTransform().Position(), Vec3(7, 0, 0));
    EXPECT_TRUE(first.IsActiveInScene());
    // Both waiting instances are in use again, so the pool has to supply a third object.
    SceneObject& fresh = scene.Pool().Obtain(ledge, Vec3(9, 0, 0), IdentityRotation());
    EXPECT_NE(&fresh, &a);
    EXPECT_NE(&fresh, &b);
}

TEST(ObjectPool, KeepsOneCollectionPerTemplateAndForgetsRemovedInstances) {
    Scene scene;
    SceneObject& box = scene.CreateTemplate("box");
    SceneObject& coin = scene.CreateTemplate("coin");
    SceneObject& b = scene.Pool().Obtain(box, Vec3(0), IdentityRotation());
    scene.Pool().Release(b);
    SceneObject& c = scene.Pool().Obtain(coin, Vec3(0), IdentityRotation());
    EXPECT_NE(&c, &b);
    scene.Remove(b);
    // Removal is completed by the end of a frame, so one must run before the count is read.
    scene.AdvanceFrame(0.02f);
    EXPECT_EQ(scene.Pool().WaitingCount(box), 0u);
}
