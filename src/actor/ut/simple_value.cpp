#include "actor/ut/simple_value.h"

namespace UT {

void SimpleValue::Set(int v) {
    value = v;
    Normalise();
}

void SimpleValue::SetMin(int a) {
    min = a;
    Normalise();
}

void SimpleValue::SetMax(int a) {
    max = a;
    Normalise();
}

void SimpleValue::SetWrap(bool flag) {
    wrap = flag;
    Normalise();
}

void SimpleValue::Normalise() {
    if (wrap) {
        int span = max - min + 1;
        if (span <= 0) return;  // an empty range (max below min) has nothing to wrap into
        while (value > max) value -= span;
        while (value < min) value += span;
    } else {
        if (value < min) value = min;
        if (value > max) value = max;
    }
}

}  // namespace UT
