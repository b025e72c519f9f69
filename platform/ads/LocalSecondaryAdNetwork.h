#pragma once

#include "SecondaryAdNetwork.h"

#include <string>

namespace lj {

class Scene;

// Stands in for the second network: remembers how it was initialised and says so in the log.
class LocalSecondaryAdNetwork final : public SecondaryAdNetwork {
public:
    // Registers as the scene's SecondaryAdNetwork service.
    void AttachTo(Scene& ioScene);

    void Initialize(std::string_view inGameId, bool inTestMode) override;

    bool IsInitialized() const { return m_initializations > 0; }
    int Initializations() const { return m_initializations; }
    const std::string& GameId() const { return m_gameId; }
    bool TestMode() const { return m_testMode; }

private:
    std::string m_gameId;
    bool m_testMode = false;
    int m_initializations = 0;
};

} // namespace lj
