/*
 * Loads a cue and a captured mix as float samples and measures how the one sits in the other. The
 * usual path is readCapture and cueSamples for the data, firstAudible to narrow the search,
 * cueStart to align the two, and fittedGain for the loudness from that start. bestMatch searches
 * by itself and also copes with a changed playing speed. No state is shared; failure shows as
 * empty vectors, npos or a score of 0, which callers check before indexing.
 */
#include "platform_sound_openal/CapturedOutput.h"

#include "media/wave/WaveReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

std::vector<float> cueSamples(const char* cue)
{
    std::string path = std::string(ASTRAVA_SOURCE_DIR) + "/data/Audio/" + cue + ".wav";
    WaveReader reader{Text(path.c_str())};
    std::vector<float> samples;
    if (!reader.ok() || reader.format().bitsPerSample != 16 || reader.format().channels != 1)
        return samples;
    std::vector<uint8_t> bytes(reader.dataSize());
    reader.read(bytes.data(), reader.dataSize());
    samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first; the cast restores the sign. Bytes 00 80 give 0x8000, so -32768, which
        // scales to -1.0.
        int16_t s = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        samples[i] = static_cast<float>(s) / 32768.0f;
    }
    return samples;
}

size_t firstAudible(const std::vector<float>& x, size_t from, float threshold)
{
    for (size_t i = from; i < x.size(); ++i)
        if (std::fabs(x[i]) > threshold)
            return i;
    return std::string::npos;
}

size_t lastAudible(const std::vector<float>& x, float threshold)
{
    // Counts one above the index, because an unsigned index could not drop below 0 to end the
    // loop.
    for (size_t i = x.size(); i > 0; --i)
        if (std::fabs(x[i - 1]) > threshold)
            return i - 1;
    return std::string::npos;
}

size_t cueStart(const std::vector<float>& output, const std::vector<float>& cue, size_t earliest, size_t latest,
                size_t from)
{
    const size_t stretch = 4096;
    size_t best = earliest;
    double bestScore = -1e300;
    for (size_t lag = earliest; lag <= latest; ++lag) {
        double sum = 0;
        // The sum is not scaled by loudness, so it ranks lags but does not tell how good the match
        // is. Starting at `from` skips a part of the cue that may be silent in the output.
        for (size_t k = from; k < from + stretch && k < cue.size() && lag + k < output.size(); ++k)
            sum += static_cast<double>(output[lag + k]) * cue[k];
        if (sum > bestScore) {
            bestScore = sum;
            best = lag;
        }
    }
    return best;
}

double fittedGain(const std::vector<float>& output, const std::vector<float>& cue, size_t start, size_t first,
                  size_t last)
{
    double oc = 0;
    double cc = 0;
    for (size_t k = first; k < last && start + k < output.size(); ++k) {
        // Wraps round for looped cues, so the cue must not be empty. The result is the
        // least-squares gain: cue 0.5, -0.5 against output 0.25, -0.25 gives 0.25 / 0.5 = 0.5.
        double c = cue[k % cue.size()];
        oc += output[start + k] * c;
        cc += c * c;
    }
    return cc > 0 ? oc / cc : 0.0;
}

CueMatch bestMatch(const std::vector<float>& output, size_t at, size_t length, const std::vector<float>& cue,
                   double speed, size_t lastOffset)
{
    // The cue as heard at that speed, by linear interpolation, as the mixer resamples.
    std::vector<float> heard;
    // Stops early enough for cue[i + 1] to exist. `speed` must be above 0 or the loop never ends;
    // 0.5 yields about twice as many samples.
    for (double t = 0; t + 1 < static_cast<double>(cue.size()); t += speed) {
        size_t i = static_cast<size_t>(t);
        double f = t - static_cast<double>(i);
        heard.push_back(static_cast<float>(cue[i] * (1 - f) + cue[i + 1] * f));
    }
    double oo = 0;
    for (size_t k = 0; k < length && at + k < output.size(); ++k)
        oo += static_cast<double>(output[at + k]) * output[at + k];
    // The energy of each stretch of the heard cue, from running sums.
    std::vector<double> energy(heard.size() + 1, 0.0);
    for (size_t i = 0; i < heard.size(); ++i)
        energy[i + 1] = energy[i] + static_cast<double>(heard[i]) * heard[i];
    CueMatch best;
    if (at + length > output.size() || oo <= 0)
        return best;
    for (size_t offset = 0; offset + length < heard.size() && offset <= lastOffset; ++offset) {
        double oh = 0;
        for (size_t k = 0; k < length; ++k)
            oh += static_cast<double>(output[at + k]) * heard[offset + k];
        // Samples 1, 2, 3 give sums 0, 1, 5, 14, so the two from offset 1 hold 14 - 1 = 13.
        double hh = energy[offset + length] - energy[offset];
        // Dividing by both energies makes the score independent of volume. Silent stretches are
        // skipped, as they would divide by zero.
        if (hh > 0 && oh / std::sqrt(oo * hh) > best.score)
            best = {oh / std::sqrt(oo * hh), offset};
    }
    return best;
}

namespace {

uint32_t le32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

CapturedOutput readCapture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CapturedOutput out;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return out;
    // Set by the format chunk, so a data chunk that comes before it is passed over.
    bool floatStereo = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = le32(bytes.data() + at + 4);
        size_t start = at + 8;
        if (id == "fmt " && size >= 16 && start + 16 <= bytes.size()) {
            const unsigned char* f = reinterpret_cast<const unsigned char*>(bytes.data() + start);
            unsigned tag = f[0] | (f[1] << 8);
            if (tag == 0xFFFE && size >= 26)
                tag = f[24] | (f[25] << 8); // the sub-format of an extensible format
            unsigned channels = f[2] | (f[3] << 8);
            unsigned bits = f[14] | (f[15] << 8);
            floatStereo = tag == 3 && channels == 2 && bits == 32 && le32(bytes.data() + start + 4) == 44100;
        } else if (id == "data" && floatStereo) {
            // The header may promise more than the file holds, so the smaller size counts. A frame
            // takes 8 bytes, left then right.
            size_t frames = std::min(size, bytes.size() - start) / 8;
            out.left.resize(frames);
            out.right.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                std::memcpy(&out.left[i], bytes.data() + start + 8 * i, 4);
                std::memcpy(&out.right[i], bytes.data() + start + 8 * i + 4, 4);
            }
            return out;
        }
        // Chunks are padded to even length: one of 5 bytes is followed by a filler byte.
        at = start + size + (size & 1);
    }
    return out;
}
