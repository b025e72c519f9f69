#pragma once

#include <cstddef>
#include <vector>

namespace lj {

// Small operations on mono sample buffers, shared by the effect and music recipes.

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float inNote);

// Scales the buffer so its largest absolute sample is inPeak (a silent buffer stays silent).
void NormalizePeak(std::vector<float>& ioSamples, float inPeak);

// A gentle saturation that rounds off peaks instead of letting them clip.
void SoftClip(std::vector<float>& ioSamples, float inDrive);

// Linear fades over the first and last samples, so a one-shot starts and ends at zero.
void FadeEdges(std::vector<float>& ioSamples, size_t inFadeInSamples, size_t inFadeOutSamples);

// Turns inSamples (a loop of N samples followed by inCrossfade more) into a loop of N samples
// whose end runs into its start without a seam.
std::vector<float> CloseLoop(const std::vector<float>& inSamples, size_t inCrossfade);

// A feedback echo applied around a loop: echoes running past the end come back in at the start.
void LoopEcho(std::vector<float>& ioLoop, size_t inDelaySamples, float inFeedback, float inMix);

} // namespace lj
