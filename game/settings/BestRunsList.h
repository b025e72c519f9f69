#pragma once

#include "core/Component.h"

#include <string>
#include <vector>

// Makes the stats screen's best runs playable: a row whose level has its quickest pass kept as a
// replay can be pressed, and pressing it leaves the game to watch that replay (the game comes
// back when it is left). Rows without a replay stay as they are.
class BestRunsList : public lj::ComponentOf<BestRunsList> {
public:
    // The best-run rows, best first, as the stats figures fill them.
    std::vector<lj::SceneObject*> Rows;

    void OnShow() override;
    void OnWatchRow(int inRow);
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    std::vector<std::string> m_paths; // per row; empty where there is no replay
};
