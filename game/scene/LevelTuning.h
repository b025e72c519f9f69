#pragma once

#include <cstdint>
#include <string>

// The level generator's authored values, in one place. The ledge template's x and z scale is the
// grid unit: cells follow each other every 2 units of it along x and z, layers 1 unit apart, so
// the next layer up is within a jump (CharacterTuning: 11.5 u/s against twice the scene's gravity
// reaches 3.37 up).
struct LevelTuning {
    float ledgeWidth = 3.0f;     // ledge template's local x and z scale: the cell size
    float ledgeThickness = 1.0f; // its local y scale
    // The rock drawn under a ledge's slab (not solid): a cone this far below the slab, as wide at
    // its top as this share of the slab.
    float undersideDepth = 1.6f;
    float undersideWidth = 0.9f;
    // The pad the character starts on, between the start block's corner cells. Wider than a ledge:
    // the nearest cell of the first layer may hang over a narrow pad, and the first jump up needs
    // room to leave from outside it.
    float startPadWidth = 5.0f;
    int32_t GridLayersX = 14;
    int32_t GridLayersY = 14;
    int32_t GridLayersZ = 14;
    int32_t BaseGridX = 4;
    int32_t BaseGridY = 4;
    int32_t BaseGridZ = 4;
    float layer_distance = 10.0f;
    int32_t Max_Rank = 100;

    // Every limit the generator relies on, checked at start. Empty when the values hold; otherwise
    // the first broken limit, said plainly.
    std::string Problem() const;
};
