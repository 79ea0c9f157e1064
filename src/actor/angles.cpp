#include "actor/angles.h"

#include <cmath>

float Wrap(float degrees) {
    if (degrees < 0.0f) return degrees + 360.0f;
    if (degrees > 359.0f) return degrees - 360.0f;
    return degrees;
}

float AngleOf(Vec2 v) { return Wrap(Atan2Of(-v.y, v.x) * 180.0f / kPi); }

Vec2 Direction(float degrees) {
    float radians = degrees * kPi / 180.0f;
    return {CosOf(radians), -SinOf(radians)};
}

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 in two parts, the first with few enough bits that k times it is exact.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kSqrt3 = 1.73205080756887729353;
constexpr double kTanPiBy12 = 0.26794919243112270647;

// Taylor series, nested, on |r| <= pi/4: the terms left out are below 1e-19.
double SinNear(double r) {
    const double r2 = r * r;
    double s = 1.0;
    for (int n = 17; n >= 3; n -= 2) s = 1.0 - r2 / double(n * (n - 1)) * s;
    return r * s;
}

double CosNear(double r) {
    const double r2 = r * r;
    double s = 1.0;
    for (int n = 16; n >= 2; n -= 2) s = 1.0 - r2 / double(n * (n - 1)) * s;
    return s;
}

// The argument as k quarter turns plus r, |r| <= pi/4; quarter = k mod 4.
double Reduce(double x, int& quarter) {
    const double k = std::floor(x / kHalfPi + 0.5);
    quarter = int(k - 4.0 * std::floor(k / 4.0));
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// atan t for |t| <= tan(pi/12), by its series: the terms left out are below 1e-19.
double AtanNear(double t) {
    const double t2 = t * t;
    double s = 0.0;
    for (int n = 31; n >= 1; n -= 2) s = 1.0 / double(n) - t2 * s;
    return t * s;
}

// atan a for 0 <= a <= 1: past tan(pi/12), through atan a = pi/6 + atan((a*sqrt3 - 1) / (a + sqrt3)).
double AtanUnit(double a) {
    if (a <= kTanPiBy12) return AtanNear(a);
    return kHalfPi / 3.0 + AtanNear((a * kSqrt3 - 1.0) / (a + kSqrt3));
}

}  // namespace

float SinOf(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    int quarter = 0;
    const double r = Reduce(radians, quarter);
    switch (quarter) {
        case 0: return float(SinNear(r));
        case 1: return float(CosNear(r));
        case 2: return float(-SinNear(r));
        default: return float(-CosNear(r));
    }
}

float CosOf(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    int quarter = 0;
    const double r = Reduce(radians, quarter);
    switch (quarter) {
        case 0: return float(CosNear(r));
        case 1: return float(-SinNear(r));
        case 2: return float(-CosNear(r));
        default: return float(SinNear(r));
    }
}

float Atan2Of(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ay = std::fabs(double(y)), ax = std::fabs(double(x));
    double angle;
    if (std::isinf(ax) || std::isinf(ay)) {
        angle = std::isinf(ax) && std::isinf(ay) ? kHalfPi / 2.0 : std::isinf(ay) ? kHalfPi : 0.0;
    } else if (ay == 0.0 && ax == 0.0) {
        angle = 0.0;
    } else {
        angle = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    }
    // The half plane of x (a negative zero counts as negative, as atan2 has it), then the sign of y.
    if (std::signbit(x)) angle = 2.0 * kHalfPi - angle;
    return float(std::signbit(y) ? -angle : angle);
}
