/*
 * Polls the thrust button each frame and ends a playing hiss once thrust is no longer held;
 * nothing here starts the sound.
 */
#include "JetpackHissRelease.h"

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "input/TouchControls.h"

void JetpackHissRelease::OnFirstRun() {
    m_hiss = GetComponent<lj::AudioSource>();
    m_input = GetScene().Service<lj::TouchControls>();
    if (m_hiss == nullptr) lj::Log::Warning("\"{}\" releases a jetpack hiss but has no audio source", Owner().Name());
}

void JetpackHissRelease::RemapReferences(const lj::CloneMap& inMap) { inMap.Remap(m_hiss); }

void JetpackHissRelease::OnFrame() {
    if (m_hiss == nullptr || !m_hiss->IsPlaying()) return;
    // Without a game manager or touch controls, thrust counts as released, so a hiss still playing
    // is stopped.
    const bool running = GameManager::Instance() != nullptr && GameManager::Instance()->IsGameRunning;
    const bool thrusting = running && m_input != nullptr && m_input->GetButton("Fire1");
    if (!thrusting) m_hiss->Stop(kReleaseSeconds);
}
