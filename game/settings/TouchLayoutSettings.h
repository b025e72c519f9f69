#pragma once

#include "core/Component.h"

#include <string>

namespace lj {
class Image;
class Text;
} // namespace lj

// The settings screen's rows for the touch controls: their size (normal or large), their
// opacity (100, 75 or 50 %) and left-handed mirroring. Each press writes the store and lays the
// controls out again at once (TouchLayout); every showing reads the store back.
class TouchLayoutSettings : public lj::ComponentOf<TouchLayoutSettings> {
public:
    lj::Text* SizeLabel = nullptr;    // shows the size's phrase
    lj::Text* OpacityLabel = nullptr; // shows the percentage
    lj::Image* LeftHandedImage = nullptr;
    std::string On;
    std::string Off;

    void OnShow() override { Refresh(); }
    void OnSizeButton();
    void OnOpacityButton();
    void OnLeftHandedToggle();
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    void Refresh();
    static void Relayout();
};
