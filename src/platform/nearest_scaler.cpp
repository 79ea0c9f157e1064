/*
 * Prepare turns a pair of sizes into lookup tables, and ScaleChanges then walks the destination
 * rows with them, so Prepare has to run first. Each row is skipped, copied from the row above,
 * copied straight from the source, or built pixel by pixel, with the cheaper ways tried first.
 */
#include "platform/nearest_scaler.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBytesPerPixel = 4;

// 16.16 fixed point, starting half a step in: the centre of the first pixel.
void MapCentres(int source, int destination, std::vector<int>& out) {
    out.resize(static_cast<size_t>(destination));
    // For 2 to 3 pixels the step is 43690, and the positions 21845, 65535 and 109225 give 0, 0, 1.
    // The step is rounded down, so the last index stays below source.
    uint64_t step = (static_cast<uint64_t>(source) << 16) / static_cast<uint64_t>(destination);
    uint64_t at = step / 2;
    for (int i = 0; i < destination; ++i, at += step) out[i] = static_cast<int>(at >> 16);
}

}  // namespace

void NearestScaler::Prepare(int fromWidth, int fromHeight, int width, int height) {
    if (fromWidth == sourceWidth && fromHeight == sourceHeight && width == Width() && height == Height()) return;
    sourceWidth = fromWidth;
    sourceHeight = fromHeight;
    if (fromWidth <= 0 || fromHeight <= 0 || width <= 0 || height <= 0) {
        columns.clear();
        takes.clear();
        rows.clear();
        return;
    }
    MapCentres(fromWidth, width, columns);
    MapCentres(fromHeight, height, rows);
    std::vector<int> count(static_cast<size_t>(fromWidth), 0);
    for (int c : columns) ++count[c];
    takes.clear();
    // A source column that is skipped (shrinking) or taken three times leaves takes empty, and
    // rows are then built through columns.
    if (std::all_of(count.begin(), count.end(), [](int n) { return n == 1 || n == 2; }))
        takes.assign(count.begin(), count.end());
}

void NearestScaler::ScaleChanges(const uint32_t* from, const uint32_t* previous, int fromStride, uint32_t* to,
                                 int toStride, std::vector<RowRun>* written) const {
    const int width = Width();
    const int* column = columns.data();
    bool rowChanged = true;
    for (int y = 0; y < Height(); ++y) {
        uint32_t* out = to + static_cast<size_t>(y) * toStride;
        const bool repeat = y > 0 && rows[y] == rows[y - 1];
        const size_t sourceAt = static_cast<size_t>(rows[y]) * fromStride;
        // Compared once per source row; repeated destination rows keep the answer. Only
        // sourceWidth pixels count, not the padding up to the stride.
        if (!repeat)
            rowChanged = !previous || std::memcmp(from + sourceAt, previous + sourceAt, kBytesPerPixel * sourceWidth) != 0;
        if (!rowChanged) continue;
        if (written) {
            if (!written->empty() && written->back().first + written->back().count == y) ++written->back().count;
            else written->push_back(RowRun{y, 1});
        }
        if (repeat) {
            // The row above is already up to date here, since it shares this row's rowChanged.
            std::memcpy(out, out - toStride, static_cast<size_t>(width) * kBytesPerPixel);
            continue;
        }
        const uint32_t* in = from + sourceAt;
        if (width == sourceWidth) {
            std::memcpy(out, in, static_cast<size_t>(width) * kBytesPerPixel);
            continue;
        }
        if (!takes.empty()) {
            // Columns in order, each source pixel once or twice: the second
            // write is overwritten by the next pixel where it is taken once.
            const uint8_t* take = takes.data();
            const int last = sourceWidth - 1;
            uint32_t* at = out;
            for (int x = 0; x < last; ++x) {
                uint32_t p = in[x];
                at[0] = p;
                // Stays inside the row, because the last source column still has at least one
                // place to come. For 3 to 4 pixels takes is 1, 2, 1: A fills 0 and 1, B fills 1
                // and 2, C fills 3.
                at[1] = p;
                at += take[x];
            }
            for (int k = 0; k < take[last]; ++k) at[k] = in[last];  // nothing past the row's end
            continue;
        }
        for (int x = 0; x < width; ++x) out[x] = in[column[x]];
    }
}
