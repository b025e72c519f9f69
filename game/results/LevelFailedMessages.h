#pragma once

#include "core/Component.h"

#include <string>
#include <vector>

namespace lj {
class Text;
}

// On the failed-mission screen: every time it is shown, one of the authored messages, picked at
// random, in upper case and followed by "!!!".
class LevelFailedMessages : public lj::ComponentOf<LevelFailedMessages> {
public:
    lj::Text* T_Message = nullptr;
    std::vector<std::string> Messages;

    void OnShow() override;

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(T_Message); }
};
