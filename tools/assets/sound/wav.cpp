/*
 * Converts float samples to 16-bit WAV bytes and reads such files back. For writing, ToPcm16 feeds
 * EncodeWav, whose bytes go to WriteFile; for reading, ReadFile fills the buffer that DecodeWav
 * checks and turns into mono samples. The small Put and Get helpers handle the little-endian
 * fields on both sides, so the result does not depend on the byte order of the machine.
 */
#include "sound/wav.h"

#include <cmath>
#include <fstream>
#include <iterator>

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Full scale is 32767 on both sides, so -1.0 gives -32767 and 0.5 gives 16384 after
        // rounding. Clamping comes before the narrowing cast, which would otherwise wrap loud
        // samples to the opposite sign.
        double v = std::lround(static_cast<double>(samples[i]) * 32767.0);
        if (v > 32767) v = 32767;
        if (v < -32768) v = -32768;
        out[i] = static_cast<int16_t>(v);
    }
    return out;
}

namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    // Lowest byte first: 44100 is 0xAC44 and is stored as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
uint32_t Get32(const uint8_t* p) {
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // does not fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and length field: 44 header bytes - 8 = 36. DecodeWav
    // checks the same relation.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
    Put32(b, static_cast<uint32_t>(rate) * 2 * static_cast<uint32_t>(channels));
    Put16(b, static_cast<uint16_t>(2 * channels));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Binary mode stops line-ending translation on Windows from altering sample bytes.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot create " + path;
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    // Stream buffer iterators read raw bytes and do not skip whitespace. An empty file gives an
    // empty vector, which DecodeWav rejects.
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, WavInfo& out, std::string& error) {
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    // The length test comes first, so the tag comparisons never read past a short buffer.
    if (n < 12 || std::string(p, p + 4) != "RIFF" || std::string(p + 8, p + 12) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    if (Get32(p + 4) != n - 8) {
        error = "RIFF size does not match the file size";
        return false;
    }
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const std::string tag(p + pos, p + pos + 4);
        const uint32_t len = Get32(p + pos + 4);
        const size_t body = pos + 8;
        // Checked before the body is read, so the branches below can rely on len bytes being
        // present.
        if (len == 0 || body + len > n) {
            // SDL2's parser gives up at an empty chunk, so we treat it as broken too.
            error = "chunk '" + tag + "' is empty or runs past the end";
            return false;
        }
        if (tag == "fmt ") {
            if (len < 16 || Get16(p + body) != 1) {
                error = "not PCM";
                return false;
            }
            out.channels = Get16(p + body + 2);
            out.rate = static_cast<int>(Get32(p + body + 4));
            out.bits = Get16(p + body + 14);
            // The derived fields must agree with rate and channels. Allowing only 1 or 2 channels
            // also keeps the divisions below from dividing by zero.
            if (out.bits != 16 || (out.channels != 1 && out.channels != 2) ||
                Get16(p + body + 12) != out.channels * 2 ||
                Get32(p + body + 8) != static_cast<uint32_t>(out.rate) * out.channels * 2) {
                error = "fmt chunk is not consistent 16-bit mono/stereo";
                return false;
            }
            haveFmt = true;
        } else if (tag == "data") {
            if (!haveFmt) {
                error = "data before fmt";
                return false;
            }
            // A partial frame at the end is dropped: 10 bytes of stereo give 2 frames.
            const size_t frames = len / (2u * out.channels);
            out.samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < out.channels; ++c)
                    sum += static_cast<int16_t>(Get16(p + body + (i * out.channels + c) * 2));
                // The sum is held in an int, so two loud channels cannot overflow; the division
                // rounds toward zero.
                out.samples[i] = static_cast<int16_t>(sum / out.channels);
            }
            return true;
        }
        // Chunks start on even offsets, so a 5-byte body is followed by one padding byte that its
        // length does not count.
        pos = body + len + (len & 1);
    }
    error = "no data chunk";
    return false;
}
