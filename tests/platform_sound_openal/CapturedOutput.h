#pragma once

// Playing through the real OpenAL Soft into a file. Each capture runs in a fresh process (a
// re-executed copy of the test binary), because OpenAL reads its configuration once per process:
// the configuration names the library's wave-file writer as the only output, 44100 samples per
// second, stereo, 32-bit float, nothing that would colour the mix. The writer mixes in real time,
// so a capture lasts as long as its scenario, and what it holds is compared with the cue files
// for where, how loud and how fast they play, never for when exactly a call came.

#include <cstddef>
#include <string>
#include <vector>

struct CapturedOutput {
    std::vector<float> left;
    std::vector<float> right;
    size_t frames() const { return left.size(); }
};

// The samples of a cue of the install folder as it ships, in -1..1.
std::vector<float> cueSamples(const char* cue);

// Index of the first / last sample louder than the threshold, or npos.
size_t firstAudible(const std::vector<float>& x, size_t from = 0, float threshold = 1e-4f);
size_t lastAudible(const std::vector<float>& x, float threshold = 1e-4f);

// Where in `output` the cue starts (the output frame that holds cue sample 0), searched between
// `earliest` and `latest`: the lag that correlates best over a stretch of the cue from `from`.
size_t cueStart(const std::vector<float>& output, const std::vector<float>& cue, size_t earliest, size_t latest,
                size_t from);

// The gain g that fits output[start + k] = g * cue[k mod length] best over k in [first, last).
double fittedGain(const std::vector<float>& output, const std::vector<float>& cue, size_t start, size_t first,
                  size_t last);

// Where a stretch of the output is found in the cue played at `speed` (1 its own rate): the
// offset into the cue as heard at that speed, and how well it matches there (the normalised
// correlation, 1 for a perfect match). Offsets beyond `lastOffset` are not tried.
struct CueMatch {
    double score = 0;
    size_t offset = 0;
};
CueMatch bestMatch(const std::vector<float>& output, size_t at, size_t length, const std::vector<float>& cue,
                   double speed, size_t lastOffset = std::string::npos);

// Reads a capture file; frames stay empty when it is not one.
CapturedOutput readCapture(const std::string& path);
