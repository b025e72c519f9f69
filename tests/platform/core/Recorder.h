/*
 * Journals component hooks for the tests, so that the order of calls across several objects can be
 * compared as one list of strings. The journal belongs to the test and must be alive whenever a
 * hook runs.
 */
#pragma once

#include "core/Component.h"
#include "core/Scene.h"

#include <string>
#include <vector>

// A component that writes every hook it gets into a shared journal, as "name:Hook".
class Recorder : public lj::ComponentOf<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* inJournal, std::string inName = "r")
        : journal(inJournal), name(std::move(inName)) {}

    std::vector<std::string>* journal;
    std::string name;
    Recorder* peer = nullptr;
    lj::SceneObject* target = nullptr;

    void OnCreate() override { Note("Create"); }
    void OnFirstRun() override { Note("FirstRun"); }
    void OnShow() override { Note("Show"); }
    void OnHide() override { Note("Hide"); }
    void OnFrame() override { Note("Frame"); }
    void OnPhysicsStep() override { Note("Step"); }
    void OnAfterFrame() override { Note("AfterFrame"); }
    // Both pointers go through the clone map: one into the copied tree moves to the copy, one to
    // the outside stays.
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(peer);
        inMap.Remap(target);
    }

private:
    void Note(const char* inHook) { journal->push_back(name + ":" + inHook); }
};
