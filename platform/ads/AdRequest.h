#pragma once

#include <string>

namespace lj {

// A plain advert request: the game asks for no keywords, targeting or test devices. Kept as a
// type so a real SDK's request can be built from it behind the seam.
struct AdRequest {};

// What a rewarded video reports the viewer earned: the network's reward type and amount, as
// configured on the network's side. The game only logs them; it decides the real reward itself.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

} // namespace lj
