#pragma once
#include <cstdint>
#include <cstring>

#include "platform/vec2.h"

// A hash of the values of the simulation, field by field (never the bytes
// of a whole object: padding and pointers differ between equal states), one
// 64-bit word at a time.
class StateHash {
public:
    void Add(int64_t value) {
        hash = (hash ^ uint64_t(value)) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 31;
    }
    void Add(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(int64_t(bits));
    }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ull;
};
