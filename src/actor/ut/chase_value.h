/*
 * Keeps a step counter t and works out the eased position from it only when Value is asked, in
 * integer or double arithmetic for int and in float for float. Each setter of an end point, the
 * duration or the curve rewinds t to 0, so a change always starts a fresh run. Step only counts;
 * the wrap of a looping chaser happens inside Value, which is why Value is not const.
 */
#pragma once
#include <cmath>
#include <type_traits>

#include "actor/angles.h"

namespace UT {

// Easing curves of a chaser.
enum EaseType : int {
    kEaseLinear = 1,
    kEaseIn = 2,
    kEaseOut = 3,
    kEaseOutCubic = 4,
    kEaseSwing = 5,
};

// A value that moves from `from` to `to` over `duration` steps along an easing
// curve. It moves only when stepped, once per frame by its owner.
template <typename T>
class ChaseValue {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

public:
    explicit ChaseValue(int easeType = kEaseLinear) : type(easeType) {}
    ChaseValue(int easeType, T start, T end, int steps) requires std::is_same_v<T, int>
        : from(start), to(end), duration(steps), type(easeType) {}
    // Without a step count the duration stays 0, and Value answers `to` until one is set.
    ChaseValue(int easeType, T start, T end) requires std::is_same_v<T, float>
        : from(start), to(end), type(easeType) {}
    virtual ~ChaseValue() = default;

    void SetFrom(T v) { from = v; t = 0; }
    void SetTo(T v) { to = v; t = 0; }
    void SetDuration(int n) { duration = n; t = 0; }
    void SetType(int k) { type = k; t = 0; }
    void SetFromTo(T a, T b) {
        SetFrom(a);
        SetTo(b);
    }
    void Setup(T a, T b, int n) {
        SetFromTo(a, b);
        SetDuration(n);
    }
    void SetLoop(bool flag) { loop = flag; }
    // Stops at duration: with 20 steps t goes 18, 19, 20 and stays at 20.
    void Step() { t = t + 1 < duration ? t + 1 : duration; }

    T From() const { return from; }
    T To() const { return to; }
    int Duration() const { return duration; }
    int Steps() const { return t; }

    T Value() {
        // A duration of 0 leaves here even when looping, which keeps the divisions below from
        // dividing by zero. A looping chaser at its end goes back to t = 0 and so shows `from`
        // again.
        if (t >= duration || duration == 0) {
            if (!loop || duration == 0) return to;
            t -= duration;
        }
        T d = to - from;
        T result = to;
        if constexpr (std::is_same_v<T, int>) {
            // 64-bit, because products such as t * t * d can outgrow an int. From 0 to 100 in 20
            // steps, t = 10 gives 50 linear, 25 for in, 75 for out and 87 for cubic out.
            long long n = duration;
            long long left = duration - t;
            switch (type) {
                case kEaseLinear: result = from + static_cast<int>(static_cast<long long>(d) * t / n); break;
                case kEaseIn: result = from + static_cast<int>(static_cast<long long>(t) * t * d / (n * n)); break;
                case kEaseOut:
                    result = static_cast<int>(to - d * static_cast<double>(left * left) / static_cast<double>(n * n));
                    break;
                case kEaseOutCubic:
                    result = static_cast<int>(to - d * static_cast<double>(left * left * left) /
                                                       static_cast<double>(n * n * n));
                    break;
                case kEaseSwing:
                    result = static_cast<int>(from + d * SinOf(2.0f * 3.1415927f * t / duration));
                    break;
                default: return to;
            }
        } else {
            float n = static_cast<float>(duration);
            float s = static_cast<float>(t);
            float left = n - s;
            switch (type) {
                case kEaseLinear: result = from + d * s / n; break;
                case kEaseIn: result = from + s * s * d / (n * n); break;
                case kEaseOut: result = to - d * left * left / (n * n); break;
                case kEaseOutCubic: result = to - d * left * left * left / (n * n * n); break;
                case kEaseSwing: result = from + d * SinOf(2.0f * 3.1415927f * s / n); break;
                default: return to;
            }
        }
        // The sign of d tells which side of `to` is too far. Only that end is held; nothing limits
        // a result that falls behind `from`.
        if (d >= 0 && result > to) result = to;
        if (d < 0 && result < to) result = to;
        return result;
    }

private:
    T from = 0;
    T to = 0;
    int duration = 0;
    int type = kEaseLinear;
    int t = 0;
    bool loop = false;
};

}  // namespace UT
