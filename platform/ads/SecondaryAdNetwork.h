#pragma once

#include <string_view>

namespace lj {

// The second advert network, which the game only initialises. Found with
// scene.Service<SecondaryAdNetwork>(). Main thread only.
class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;

    // Once, at start, with the game id and test-mode flag from AdSettings.
    virtual void Initialize(std::string_view inGameId, bool inTestMode) = 0;
};

} // namespace lj
