#pragma once

#include "core/Component.h"
#include "replay/ReplayService.h"

#include <array>
#include <string>
#include <vector>

namespace lj {
class Button;
class Image;
class Text;
} // namespace lj

// The stats screen's best runs: the quickest kept pass of each level, the highest level first, a
// page at a time, each with its time, coins and falls. A tap on a row leaves the game to watch
// that run, the way the result screens' replay button does. A kept file that cannot be played
// (damaged, from another version of the game) is listed with why and takes no tap. Read when the
// screen is shown; nothing is written.
class BestRunsList : public lj::ComponentOf<BestRunsList> {
public:
    static constexpr int kRowsPerPage = 3;
    struct Row {
        lj::Button* button = nullptr; // its image is the row's face
        lj::Text* level = nullptr;
        lj::Text* detail = nullptr; // time, coins, falls; or why it cannot be played
        lj::Text* action = nullptr; // "REPLAY", or what is wrong in a word
    };
    std::array<Row, kRowsPerPage> Rows{};
    lj::SceneObject* Empty = nullptr; // shown while no run is kept
    lj::SceneObject* Pager = nullptr; // shown when the runs take more than one page
    lj::Text* PageText = nullptr;
    lj::Button* PreviousButton = nullptr;
    lj::Button* NextButton = nullptr;
    // A row's width beside the pager, and alone (one page); its detail keeps a margin of
    // DetailMargin.
    float PagedRowWidth = 710.0f;
    float RowWidth = 870.0f;
    float DetailMargin = 60.0f;
    lj::Vec4 PlayableColor{0.16f, 0.26f, 0.46f, 1.0f};
    lj::Vec4 UnplayableColor{0.17f, 0.17f, 0.21f, 1.0f};

    void OnShow() override;
    // Writes the page again when the language changes while the screen is up.
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    void OnRow(int inRow);
    void OnPrevious();
    void OnNext();

    const std::vector<lj::ReplayEntry>& Entries() const { return m_entries; }
    int Page() const { return m_page; }
    int PageCount() const;

private:
    void ShowPage();

    std::vector<lj::ReplayEntry> m_entries;
    int m_page = 0;
    std::string m_language; // the language the page was written in
};
