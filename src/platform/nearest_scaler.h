#pragma once
#include <cstdint>
#include <vector>

// Nearest-neighbour scaling of 32-bit pixels from one size to another, mapped
// the way SDL's own nearest-neighbour stretch maps them (each destination
// pixel takes the source pixel under its centre), so a picture scaled here
// looks exactly as it did scaled by SDL. The tables are made once per size;
// a destination row that repeats the previous one is copied whole. Where
// every source column is taken once or twice in a row (any enlargement up to
// double, as full screen is), a row is made walking the source, each pixel
// written twice and the next one placed after one or two: no table per pixel.
// Given the last frame, only the rows that changed are scaled (full screen
// keeps the window's memory from frame to frame: about half the rows of a
// battle and most of the title's stay the same).
class NearestScaler {
public:
    // Sizes above zero; the tables are kept until the sizes change.
    void Prepare(int sourceWidth, int sourceHeight, int width, int height);
    // Strides in pixels. The destination is width x height pixels at `to`.
    void Scale(const uint32_t* from, int fromStride, uint32_t* to, int toStride) const {
        ScaleChanges(from, nullptr, fromStride, to, toStride, nullptr);
    }
    // A run of destination rows [first, first + count).
    struct RowRun {
        int first = 0, count = 0;
    };
    // As Scale, but where `previous` (a picture of the same layout) is given
    // and `to` still holds it scaled, only the destination rows whose source
    // row differs from the previous one's are written. The rows written are
    // appended to `written` (when given) as runs in order, neighbouring runs
    // joined.
    void ScaleChanges(const uint32_t* from, const uint32_t* previous, int fromStride, uint32_t* to, int toStride,
                      std::vector<RowRun>* written) const;

    int Width() const { return static_cast<int>(columns.size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    // The source column and row each destination column and row takes.
    const std::vector<int>& Columns() const { return columns; }
    const std::vector<int>& Rows() const { return rows; }

private:
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<uint8_t> takes;  // how many destination columns take each source column; empty if not 1 or 2 each
};
