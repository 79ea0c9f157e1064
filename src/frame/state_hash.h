#pragma once
#include <cstdint>
#include <cstring>

#include "platform/vec2.h"

// FNV-1a over the values of the simulation, field by field (never the bytes
// of a whole object: padding and pointers differ between equal states).
class StateHash {
public:
    void Add(int64_t value) { Bytes(&value, sizeof value); }
    void Add(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    uint64_t Value() const { return hash; }

private:
    void Bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    }
    uint64_t hash = 14695981039346656037ull;
};
