#pragma once

#include "core/Component.h"

#include <string>
#include <vector>

namespace lj {
class Button;
class Text;
} // namespace lj

// The best runs on the stats screen: the quickest pass of each level kept as a replay, newest
// levels first, each with its time and a button that plays it. While there are none, Empty (the
// authored lines that say so) shows instead.
class BestRunsList : public lj::ComponentOf<BestRunsList> {
public:
    struct Row {
        lj::SceneObject* root = nullptr;
        lj::Text* label = nullptr;
        lj::Button* watch = nullptr;
    };
    std::vector<Row> Rows;
    lj::SceneObject* Heading = nullptr; // above the rows, shown with them
    lj::SceneObject* Empty = nullptr;

    void OnShow() override;
    void OnWatchRow(int inRow);
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    std::vector<std::string> m_paths;
};
