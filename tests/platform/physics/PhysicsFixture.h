/*
 * Gives physics tests a live scene joined to a physics world, helpers that put boxes into it, and
 * a component that turns collision hooks into text. A test places its objects, attaches logs that
 * point at the fixture's journal, advances time in fixed frames, then counts or compares the
 * journal's lines. Since several logs can share one journal, the order of its lines shows the
 * order in which hooks ran across objects.
 */
#pragma once

#include "core/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Contact.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Writes every contact hook it gets into a shared journal as "object:Hook:other object".
class ContactLog : public lj::ComponentOf<ContactLog> {
public:
    explicit ContactLog(std::vector<std::string>* inJournal) : journal(inJournal) {}

    std::vector<std::string>* journal;
    std::function<void(const lj::Contact&)> onBegin; // runs after the begin is written down
    // The latest begin or stay overwrites this; trigger hooks leave it as it was.
    lj::Contact lastContact;

    void OnTriggerBegin(lj::Collider& inOther) override { Note("TriggerBegin", inOther.Owner().Name()); }
    void OnContactBegin(const lj::Contact& inContact) override {
        lastContact = inContact;
        Note("ContactBegin", inContact.other->Owner().Name());
        // Kept last, because a test's callback may remove this component's own object and nothing
        // here may be touched after that.
        if (onBegin) onBegin(inContact);
    }
    void OnContactStay(const lj::Contact& inContact) override {
        lastContact = inContact;
        Note("ContactStay", inContact.other->Owner().Name());
    }

private:
    void Note(const char* inHook, const std::string& inOther) {
        journal->push_back(Owner().Name() + ":" + inHook + ":" + inOther);
    }
};

// A real scene with a real world, stepped as the game steps it.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        scene.AddSystem(world);
        scene.SetService<lj::PhysicsWorld>(&world);
    }

    // Each frame lasts 0.02 s, so a body moving at 2 units per second covers 1.6 units in 40
    // steps.
    void Step(int inSteps = 1) {
        for (int i = 0; i < inSteps; ++i) scene.AdvanceFrame(0.02f);
    }

    // A static box (a ledge) centred at inPosition.
    lj::SceneObject& StaticBox(const std::string& inName, const lj::Vec3& inPosition, const lj::Vec3& inSize,
                               bool inTrigger = false) {
        lj::SceneObject& object = scene.CreateObject(inName);
        object.GetTransform().SetPosition(inPosition);
        auto& box = object.AddComponent<lj::BoxCollider>();
        box.SetSize(inSize);
        box.SetTrigger(inTrigger);
        return object;
    }

    // A dynamic body with one box collider of inSize.
    lj::RigidBody& BodyBox(const std::string& inName, const lj::Vec3& inPosition,
                           const lj::Vec3& inSize = lj::Vec3(1)) {
        lj::SceneObject& object = scene.CreateObject(inName);
        object.GetTransform().SetPosition(inPosition);
        auto& body = object.AddComponent<lj::RigidBody>();
        object.AddComponent<lj::BoxCollider>().SetSize(inSize);
        return body;
    }

    // Compares whole entries, so the two sides of one contact are counted apart.
    int Count(const std::string& inEntry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), inEntry));
    }

    lj::Scene scene;
    // Declared after the scene, so it is destroyed before it.
    lj::PhysicsWorld world;
    std::vector<std::string> journal;
};
