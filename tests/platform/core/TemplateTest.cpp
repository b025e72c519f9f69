/*
 * Checks that instantiating a template redirects references inside the copied tree and leaves
 * outside ones alone, and that reparenting can keep either world or local placement. The Recorder
 * supplies the pointers to follow, and its journal shows that a template runs no hooks while its
 * copy does.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

using namespace lj;
using Journal = std::vector<std::string>;

TEST(Templates, ACopyPointsIntoItselfAndKeepsReferencesToTheOutside) {
    Journal journal;
    Scene scene;
    SceneObject& outside = scene.CreateObject("outside");
    SceneObject& root = scene.CreateTemplate("ledge");
    SceneObject& anchor = scene.CreateObject("anchor", &root);
    anchor.GetTransform().SetLocalPosition({0, 1, 0});
    auto& rootRecorder = root.AddComponent<Recorder>(&journal, "root");
    auto& anchorRecorder = anchor.AddComponent<Recorder>(&journal, "anchor");
    // Two pointers stay inside the template's tree and one leads out of it, which covers both
    // outcomes of remapping.
    rootRecorder.target = &anchor;
    rootRecorder.peer = &anchorRecorder;
    anchorRecorder.target = &outside;
    EXPECT_TRUE(journal.empty()) << "a template runs nothing";
    EXPECT_FALSE(anchor.IsActiveInScene());

    SceneObject& copy = scene.Instantiate(root, Vec3(5, 0, 0), IdentityRotation());
    auto* copyRoot = copy.GetComponent<Recorder>();
    ASSERT_NE(copyRoot, nullptr);
    SceneObject* copyAnchor = copy.FindChild("anchor");
    ASSERT_NE(copyAnchor, nullptr);
    EXPECT_EQ(copyRoot->target, copyAnchor);
    EXPECT_EQ(copyRoot->peer, copyAnchor->GetComponent<Recorder>());
    EXPECT_EQ(copyAnchor->GetComponent<Recorder>()->target, &outside);
    EXPECT_TRUE(copyAnchor->IsActiveInScene());
    // The anchor's local offset (0,1,0) is added to the copy's position (5,0,0).
    EXPECT_EQ(copyAnchor->GetTransform().Position(), Vec3(5, 1, 0));
    // The parent gets both Create and Show before its child gets either.
    EXPECT_EQ(journal, (Journal{"root:Create", "root:Show", "anchor:Create", "anchor:Show"}));
}

TEST(Templates, ReparentingKeepsWorldOrLocalPlacement) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalRotation(Euler(0, 90, 0));
    a.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& b = scene.CreateObject("b");
    b.GetTransform().SetLocalPosition({0, 0, 1});

    // Passing true keeps the world placement: under a parent scaled by 2, b needs a local scale of
    // 0.5 to still measure 1.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    EXPECT_NEAR(glm::distance(b.GetTransform().Position(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1.0f, 1e-5f);

    SceneObject& c = scene.CreateObject("c");
    c.GetTransform().SetLocalPosition({0, 0, 1});
    // Passing false keeps the local values, so the object moves in the world.
    c.GetTransform().SetParent(&a.GetTransform(), false);
    // Local (0,0,1) under a: turned 90 degrees (forward becomes +x), scaled 2, moved to x = 10.
    EXPECT_NEAR(glm::distance(c.GetTransform().Position(), Vec3(12, 0, 0)), 0.0f, 1e-4f);

    // Moving under a hidden parent hides at once.
    a.SetActive(false);
    SceneObject& d = scene.CreateObject("d");
    d.GetTransform().SetParent(&a.GetTransform());
    EXPECT_FALSE(d.IsActiveInScene());
}
