#pragma once

namespace UT {

// An integer kept inside [min, max], by clamping or by wrapping around (menu cursors).
class SimpleValue {
public:
    virtual ~SimpleValue() = default;

    void Set(int v);
    void Add(int d) { Set(value + d); }
    void SetMin(int a);
    void SetMax(int a);
    void SetRange(int low, int high) {
        SetMin(low);
        SetMax(high);
    }
    void SetWrap(bool flag);
    void Setup(int low, int high, bool wrapAround) {
        SetRange(low, high);
        SetWrap(wrapAround);
    }
    int Range() const { return max - min; }
    int Get() const { return value; }

private:
    void Normalise();

    int value = 0;
    int max = 0;
    int min = 0;
    bool wrap = false;
};

}  // namespace UT
