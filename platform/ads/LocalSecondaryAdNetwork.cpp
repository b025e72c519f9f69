/*
 * Keeps the latest game id and test flag and counts the calls, so a repeated Initialize overwrites
 * both values.
 */
#include "LocalSecondaryAdNetwork.h"

#include "core/Log.h"
#include "core/Scene.h"

namespace lj {

void LocalSecondaryAdNetwork::AttachTo(Scene& ioScene) { ioScene.SetService<SecondaryAdNetwork>(this); }

void LocalSecondaryAdNetwork::Initialize(std::string_view inGameId, bool inTestMode) {
    ++m_initializations;
    m_gameId = inGameId;
    m_testMode = inTestMode;
    // An empty id only warns; the call still counts.
    if (m_gameId.empty()) Log::Warning("second advert network: initialised without a game id");
    Log::Info("second advert network: initialised for game {}{}", m_gameId, m_testMode ? " in test mode" : "");
}

} // namespace lj
