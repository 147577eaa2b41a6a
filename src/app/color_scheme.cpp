// Ported from @material/material-color-utilities 0.3.0 (Apache-2.0, Copyright Google LLC).
#include "app/color_scheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

// The results must agree bit for bit with the reference library, which rounds
// every multiply and add separately. A fused a*b+c moves some intermediate
// values by an ULP, and near a channel's rounding boundary that flips the byte.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------
// Small numeric helpers with the reference library's exact semantics.

// JavaScript's Math.round: halves go towards +infinity (std::round goes away
// from zero, which differs for negative halves).
double roundHalfUp(double x)
{
    const double floor = std::floor(x);
    return x - floor >= 0.5 ? floor + 1.0 : floor;
}

double signum(double x)
{
    return x < 0.0 ? -1.0 : x == 0.0 ? 0.0 : 1.0;
}

double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

double sanitizeDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

Vec3 multiply(const Vec3 &row, const Mat3 &matrix)
{
    return {
        row[0] * matrix[0][0] + row[1] * matrix[0][1] + row[2] * matrix[0][2],
        row[0] * matrix[1][0] + row[1] * matrix[1][1] + row[2] * matrix[1][2],
        row[0] * matrix[2][0] + row[1] * matrix[2][1] + row[2] * matrix[2][2],
    };
}

// ---------------------------------------------------------------------------
// sRGB, XYZ and L* conversions. Linear RGB and Y are on a 0..100 scale.

int red(std::uint32_t argb)
{
    return int((argb >> 16) & 0xFF);
}
int green(std::uint32_t argb)
{
    return int((argb >> 8) & 0xFF);
}
int blue(std::uint32_t argb)
{
    return int(argb & 0xFF);
}

std::uint32_t argbFromRgb(int r, int g, int b)
{
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

double linearized(int component)
{
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Gamma-encoded channel on a continuous 0..255 scale (not rounded).
double trueDelinearized(double linear)
{
    const double normalized = linear / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int delinearized(double linear)
{
    return int(std::clamp(roundHalfUp(trueDelinearized(linear)), 0.0, 255.0));
}

std::uint32_t argbFromLinrgb(const Vec3 &linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

constexpr double kLabEpsilon = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

double labF(double t)
{
    return t > kLabEpsilon ? std::pow(t, 1.0 / 3.0) : (kLabKappa * t + 16) / 116;
}

double labInvf(double ft)
{
    const double ft3 = ft * ft * ft;
    return ft3 > kLabEpsilon ? ft3 : (116 * ft - 16) / kLabKappa;
}

double yFromLstar(double lstar)
{
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

std::uint32_t argbFromLstar(double lstar)
{
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

// ---------------------------------------------------------------------------
// CAM16 under the standard viewing conditions: D65 white, an average
// surround, and a mid-grey (L* 50) background lit at 200/pi lux.

struct ViewingConditions
{
    double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
    Vec3 rgbD;

    static const ViewingConditions &standard();
};

ViewingConditions makeStandardViewingConditions()
{
    const Vec3 whitePoint{95.047, 100.0, 108.883};
    const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;

    const Vec3 rgbW{
        whitePoint[0] * 0.401288 + whitePoint[1] * 0.650173 + whitePoint[2] * -0.051461,
        whitePoint[0] * -0.250268 + whitePoint[1] * 1.204414 + whitePoint[2] * 0.045854,
        whitePoint[0] * -0.002079 + whitePoint[1] * 0.048952 + whitePoint[2] * 0.953127,
    };

    ViewingConditions vc{};
    const double f = 0.8 + surround / 10.0;
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    vc.nc = f;

    // Degree of adaptation to the white point (the illuminant is not discounted).
    const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.fLRoot = std::pow(vc.fl, 0.25);

    vc.n = yFromLstar(backgroundLstar) / whitePoint[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow((vc.fl * vc.rgbD[i] * rgbW[i]) / 100.0, 0.42);
        rgbA[i] = (400.0 * factor) / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}

const ViewingConditions &ViewingConditions::standard()
{
    static const ViewingConditions conditions = makeStandardViewingConditions();
    return conditions;
}

struct Cam16
{
    double hue; // degrees, [0, 360)
    double chroma;

    static Cam16 fromArgb(std::uint32_t argb);
};

Cam16 Cam16::fromArgb(std::uint32_t argb)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const double redL = linearized(red(argb));
    const double greenL = linearized(green(argb));
    const double blueL = linearized(blue(argb));
    const double x = 0.41233895 * redL + 0.35762064 * greenL + 0.18051042 * blueL;
    const double y = 0.2126 * redL + 0.7152 * greenL + 0.0722 * blueL;
    const double z = 0.01932141 * redL + 0.11916382 * greenL + 0.95034478 * blueL;

    // Cone responses, adapted to the white point and compressed.
    const Vec3 cone{
        0.401288 * x + 0.650173 * y - 0.051461 * z,
        -0.250268 * x + 1.204414 * y + 0.045854 * z,
        -0.002079 * x + 0.048952 * y + 0.953127 * z,
    };
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        const double af = std::pow((vc.fl * std::abs(discounted)) / 100.0, 0.42);
        adapted[i] = (signum(discounted) * 400.0 * af) / (af + 27.13);
    }
    const auto [rA, gA, bA] = adapted;

    // Opponent axes.
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double atanDegrees = (std::atan2(b, a) * 180.0) / kPi;
    const double hue = atanDegrees < 0 ? atanDegrees + 360.0 : atanDegrees >= 360 ? atanDegrees - 360.0 : atanDegrees;

    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);

    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos((huePrime * kPi) / 180.0 + 2.0) + 3.8);
    const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
    const double t = (p1 * std::sqrt(a * a + b * b)) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    return {hue, alpha * std::sqrt(j / 100.0)};
}

// ---------------------------------------------------------------------------
// HCT solver: the sRGB colour with a given CAM16 hue and chroma and L* tone.
// When the chroma is out of gamut for that hue and tone, the result keeps hue
// and tone and takes the most chroma sRGB allows.

// Linear RGB -> cone responses pre-scaled by the viewing conditions, and back.
constexpr Mat3 kScaledDiscountFromLinrgb{{
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
}};
constexpr Mat3 kLinrgbFromScaledDiscount{{
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
}};
constexpr Vec3 kYFromLinrgb{0.2126, 0.7152, 0.0722};

// Linear values (0..100) where an sRGB channel crosses from byte i to i + 1,
// i.e. linearized(i + 0.5). A few differ by one ULP from the reference's
// tabulated values; they only pick bisection probe points, and the solver's
// results were checked to be identical over a dense hue/chroma/tone grid.
const std::array<double, 255> &criticalPlanes()
{
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> result{};
        for (int i = 0; i < 255; ++i) {
            const double normalized = (i + 0.5) / 255.0;
            result[i] = normalized <= 0.040449936 ? normalized / 12.92 * 100.0
                                                  : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
        }
        return result;
    }();
    return planes;
}

double sanitizeRadians(double angle)
{
    return std::fmod(angle + kPi * 8, kPi * 2);
}

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted)
{
    const double adaptedAbs = std::abs(adapted);
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// CAM16 hue angle (radians) of a linear RGB colour.
double hueOf(const Vec3 &linrgb)
{
    const Vec3 scaled = multiply(linrgb, kScaledDiscountFromLinrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

bool areInCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The point on segment source..target whose `axis` coordinate is `coordinate`.
Vec3 setCoordinate(const Vec3 &source, double coordinate, const Vec3 &target, int axis)
{
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return {
        source[0] + (target[0] - source[0]) * t,
        source[1] + (target[1] - source[1]) * t,
        source[2] + (target[2] - source[2]) * t,
    };
}

bool isBounded(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// The n-th of the 12 edges of the RGB cube, intersected with the plane of
// constant Y; nullopt when that edge does not reach Y.
std::optional<Vec3> nthVertex(double y, int n)
{
    const auto [kR, kG, kB] = kYFromLinrgb;
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    Vec3 vertex{};
    double free = 0.0;
    if (n < 4) {
        free = (y - coordA * kG - coordB * kB) / kR;
        vertex = {free, coordA, coordB};
    } else if (n < 8) {
        free = (y - coordB * kR - coordA * kB) / kG;
        vertex = {coordB, free, coordA};
    } else {
        free = (y - coordA * kR - coordB * kG) / kB;
        vertex = {coordA, coordB, free};
    }
    if (!isBounded(free))
        return std::nullopt;
    return vertex;
}

// The edge of the constant-Y polygon whose endpoints bracket the target hue.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid)
            continue;
        const double midHue = hueOf(*mid);
        if (!initialized) {
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// Narrows the bracketing edge down to one sRGB step along each axis, probing
// only where a channel's byte value changes.
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    const auto &planes = criticalPlanes();
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        double lPlane = 0;
        double rPlane = 0;
        if (left[axis] < right[axis]) {
            lPlane = std::floor(trueDelinearized(left[axis]) - 0.5);
            rPlane = std::ceil(trueDelinearized(right[axis]) - 0.5);
        } else {
            lPlane = std::ceil(trueDelinearized(left[axis]) - 0.5);
            rPlane = std::floor(trueDelinearized(right[axis]) - 0.5);
        }
        for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
            const double mPlane = std::floor((lPlane + rPlane) / 2.0);
            const Vec3 mid = setCoordinate(left, planes[std::size_t(mPlane)], right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

// Newton's method on J for an in-gamut answer; nullopt when the colour is out
// of gamut (or the iteration leaves it), so the caller falls back to bisection.
std::optional<std::uint32_t> findResultByJ(double hueRadians, double chroma, double y)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);

    double j = std::sqrt(y) * 11.0; // a good first guess for J given Y
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = multiply(scaled, kLinrgbFromScaledDiscount);
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return std::nullopt;

        const double fnj = kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return std::nullopt;
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return std::nullopt;
            return argbFromLinrgb(linrgb);
        }
        // Y grows roughly with J squared, hence the factor 2.
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return std::nullopt;
}

std::uint32_t solveHct(double hueDegrees, double chroma, double lstar)
{
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return argbFromLstar(lstar);
    const double hueRadians = sanitizeDegrees(hueDegrees) / 180 * kPi;
    const double y = yFromLstar(lstar);
    if (const std::optional<std::uint32_t> exact = findResultByJ(hueRadians, chroma, y))
        return *exact;
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

// ---------------------------------------------------------------------------
// Palettes and contrast.

// All tones of one hue and chroma. (The reference's palette "key colour" only
// feeds key-colour roles, which ColorScheme does not expose.)
struct TonalPalette
{
    double hue;
    double chroma;

    std::uint32_t tone(double lstar) const { return solveHct(hue, chroma, lstar); }
};

double ratioOfYs(double y1, double y2)
{
    const double lighter = y1 > y2 ? y1 : y2;
    const double darker = lighter == y2 ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}

// WCAG contrast ratio of two tones (clamped to 0..100).
double ratioOfTones(double toneA, double toneB)
{
    return ratioOfYs(yFromLstar(std::clamp(toneA, 0.0, 100.0)), yFromLstar(std::clamp(toneB, 0.0, 100.0)));
}

// The lightest/darkest tone with at least `ratio` contrast against `tone`, or
// nullopt when there is none. Both overshoot by 0.4 tone to survive rounding.
std::optional<double> lighterTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return std::nullopt;
    const double darkY = yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > 0.04)
        return std::nullopt;
    const double result = lstarFromY(lightY) + 0.4;
    if (result < 0 || result > 100)
        return std::nullopt;
    return result;
}

std::optional<double> darkerTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return std::nullopt;
    const double lightY = yFromLstar(tone);
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > 0.04)
        return std::nullopt;
    const double result = lstarFromY(darkY) - 0.4;
    if (result < 0 || result > 100)
        return std::nullopt;
    return result;
}

bool tonePrefersLightForeground(double tone)
{
    return roundHalfUp(tone) < 60.0;
}

// The tone with the desired contrast against a background tone, on the side
// (lighter or darker) that suits the background and actually reaches it.
double foregroundTone(double bgTone, double ratio)
{
    const double lighter = lighterTone(bgTone, ratio).value_or(100.0);
    const double darker = darkerTone(bgTone, ratio).value_or(0.0);
    const double lighterRatio = ratioOfTones(lighter, bgTone);
    const double darkerRatio = ratioOfTones(darker, bgTone);
    if (tonePrefersLightForeground(bgTone)) {
        const bool negligibleDifference =
            std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference ? lighter : darker;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darker : lighter;
}

// A value per contrast level: -1 (reduced), 0 (standard), 0.5 (medium), 1 (high).
struct ContrastCurve
{
    double low = 0, normal = 0, medium = 0, high = 0;

    double get(double contrastLevel) const
    {
        if (contrastLevel <= -1.0)
            return low;
        if (contrastLevel < 0.0)
            return lerp(low, normal, (contrastLevel - (-1)) / 1);
        if (contrastLevel < 0.5)
            return lerp(normal, medium, (contrastLevel - 0) / 0.5);
        if (contrastLevel < 1.0)
            return lerp(medium, high, (contrastLevel - 0.5) / 0.5);
        return high;
    }
};

constexpr ContrastCurve flat(double value)
{
    return {value, value, value, value};
}

// ---------------------------------------------------------------------------
// Dynamic colours: a role's tone starts from a preset and is then pushed until
// it contrasts enough with the role it is drawn on.

struct Scheme
{
    bool dark;
    double contrastLevel;
    TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;
};

struct DynamicColor;

// Which of a pair is closer in tone to the shared background.
enum class Polarity { Darker, Lighter, Nearer, Farther };

// Keeps two roles (a container and its accent) `delta` tones apart so they
// stay distinguishable even after contrast adjustment.
struct ToneDeltaPair
{
    const DynamicColor *roleA;
    const DynamicColor *roleB;
    double delta;
    Polarity polarity;
    bool stayTogether;
};

// The role a colour is drawn on, which may differ between light and dark.
struct Backdrop
{
    const DynamicColor *light = nullptr;
    const DynamicColor *dark = nullptr;

    const DynamicColor *in(const Scheme &s) const { return s.dark ? dark : light; }
};

struct DynamicColor
{
    TonalPalette Scheme::*palette;
    ContrastCurve lightTone; // preset tone, per contrast level
    ContrastCurve darkTone;
    bool isBackground = false;
    Backdrop background = {};
    ContrastCurve contrastCurve = {}; // minimum contrast ratio against the background
    const ToneDeltaPair *toneDeltaPair = nullptr;

    double presetTone(const Scheme &s) const { return (s.dark ? darkTone : lightTone).get(s.contrastLevel); }
    double tone(const Scheme &s) const;
    std::uint32_t argb(const Scheme &s) const { return (s.*palette).tone(tone(s)); }

private:
    double pairedTone(const Scheme &s) const;
    double singleTone(const Scheme &s) const;
};

double DynamicColor::tone(const Scheme &s) const
{
    return toneDeltaPair ? pairedTone(s) : singleTone(s);
}

double DynamicColor::pairedTone(const Scheme &s) const
{
    const ToneDeltaPair &pair = *toneDeltaPair;
    const double bgTone = background.in(s)->tone(s);
    const bool aIsNearer = pair.polarity == Polarity::Nearer || (pair.polarity == Polarity::Lighter && !s.dark) ||
                           (pair.polarity == Polarity::Darker && s.dark);
    const DynamicColor &nearer = aIsNearer ? *pair.roleA : *pair.roleB;
    const DynamicColor &farther = aIsNearer ? *pair.roleB : *pair.roleA;
    const double expansionDir = s.dark ? 1 : -1;
    const double delta = pair.delta;

    // Each role first meets its own contrast requirement against the background...
    const double nContrast = nearer.contrastCurve.get(s.contrastLevel);
    const double fContrast = farther.contrastCurve.get(s.contrastLevel);
    const auto meetContrast = [&](double preset, double ratio) {
        if (s.contrastLevel < 0 || ratioOfTones(bgTone, preset) < ratio)
            return foregroundTone(bgTone, ratio);
        return preset;
    };
    double nTone = meetContrast(nearer.presetTone(s), nContrast);
    double fTone = meetContrast(farther.presetTone(s), fContrast);

    // ...then the farther one moves away (or, at the end of the range, the
    // nearer one moves back) until they are `delta` apart.
    if ((fTone - nTone) * expansionDir < delta) {
        fTone = std::clamp(nTone + delta * expansionDir, 0.0, 100.0);
        if ((fTone - nTone) * expansionDir < delta)
            nTone = std::clamp(fTone - delta * expansionDir, 0.0, 100.0);
    }

    // Tones 50..59 are too close to mid-grey to carry either dark or light text.
    const auto avoidMidTones = [&] {
        if (expansionDir > 0) {
            nTone = 60;
            fTone = std::max(fTone, nTone + delta * expansionDir);
        } else {
            nTone = 49;
            fTone = std::min(fTone, nTone + delta * expansionDir);
        }
    };
    if (50 <= nTone && nTone < 60) {
        avoidMidTones();
    } else if (50 <= fTone && fTone < 60) {
        if (pair.stayTogether)
            avoidMidTones();
        else
            fTone = expansionDir > 0 ? 60 : 49;
    }
    return this == &nearer ? nTone : fTone;
}

double DynamicColor::singleTone(const Scheme &s) const
{
    double answer = presetTone(s);
    const DynamicColor *bg = background.in(s);
    if (!bg)
        return answer;

    const double bgTone = bg->tone(s);
    const double desiredRatio = contrastCurve.get(s.contrastLevel);
    if (ratioOfTones(bgTone, answer) < desiredRatio || s.contrastLevel < 0)
        answer = foregroundTone(bgTone, desiredRatio);

    // A background role must not land on a mid tone (see pairedTone).
    if (isBackground && 50 <= answer && answer < 60)
        answer = ratioOfTones(49, bgTone) >= desiredRatio ? 49 : 60;
    return answer;
}

// ---------------------------------------------------------------------------
// The roles (tonal-spot values; lightTone before darkTone).

constexpr ContrastCurve kAccentContrast{3, 4.5, 7, 7};
constexpr ContrastCurve kOnAccentContrast{4.5, 7, 11, 21};
constexpr ContrastCurve kContainerContrast{1, 1, 3, 4.5};
constexpr ContrastCurve kOnContainerContrast{3, 4.5, 7, 11};

namespace role {

extern const DynamicColor surfaceDim, surfaceBright, inverseSurface;
extern const DynamicColor primary, primaryContainer, secondary, secondaryContainer, tertiary, tertiaryContainer, error,
    errorContainer;

// Accents and outlines sit on the surface with the most contrast-critical tone.
constexpr Backdrop kHighestSurface{&surfaceDim, &surfaceBright};

constexpr Backdrop on(const DynamicColor &role)
{
    return {&role, &role};
}

// clang-format off
// Columns: palette, light tone, dark tone, isBackground, drawn on, min contrast, tone pair.
const DynamicColor background{&Scheme::neutral, flat(98), flat(6), true};
const DynamicColor onBackground{&Scheme::neutral, flat(10), flat(90), false, on(background), {3, 3, 4.5, 7}};
const DynamicColor surface{&Scheme::neutral, flat(98), flat(6), true};
const DynamicColor surfaceDim{&Scheme::neutral, {87, 87, 80, 75}, flat(6), true};
const DynamicColor surfaceBright{&Scheme::neutral, flat(98), {24, 24, 29, 34}, true};
const DynamicColor surfaceContainerLowest{&Scheme::neutral, flat(100), {4, 4, 2, 0}, true};
const DynamicColor surfaceContainerLow{&Scheme::neutral, {96, 96, 96, 95}, {10, 10, 11, 12}, true};
const DynamicColor surfaceContainer{&Scheme::neutral, {94, 94, 92, 90}, {12, 12, 16, 20}, true};
const DynamicColor surfaceContainerHigh{&Scheme::neutral, {92, 92, 88, 85}, {17, 17, 21, 25}, true};
const DynamicColor surfaceContainerHighest{&Scheme::neutral, {90, 90, 84, 80}, {22, 22, 26, 30}, true};
const DynamicColor onSurface{&Scheme::neutral, flat(10), flat(90), false, kHighestSurface, {4.5, 7, 11, 21}};
const DynamicColor surfaceVariant{&Scheme::neutralVariant, flat(90), flat(30), true};
const DynamicColor onSurfaceVariant{&Scheme::neutralVariant, flat(30), flat(80), false, kHighestSurface, {3, 4.5, 7, 11}};
const DynamicColor inverseSurface{&Scheme::neutral, flat(20), flat(90)};
const DynamicColor inverseOnSurface{&Scheme::neutral, flat(95), flat(20), false, on(inverseSurface), {4.5, 7, 11, 21}};
const DynamicColor outline{&Scheme::neutralVariant, flat(50), flat(60), false, kHighestSurface, {1.5, 3, 4.5, 7}};
const DynamicColor outlineVariant{&Scheme::neutralVariant, flat(80), flat(30), false, kHighestSurface, {1, 1, 3, 4.5}};
const DynamicColor shadow{&Scheme::neutral, flat(0), flat(0)};
const DynamicColor scrim{&Scheme::neutral, flat(0), flat(0)};
const DynamicColor surfaceTint{&Scheme::primary, flat(40), flat(80), true};

// Each accent family: the accent and its container kept 10 tones apart, the
// container being the one nearer to the surface.
const ToneDeltaPair primaryPair{&primaryContainer, &primary, 10, Polarity::Nearer, false};
const ToneDeltaPair secondaryPair{&secondaryContainer, &secondary, 10, Polarity::Nearer, false};
const ToneDeltaPair tertiaryPair{&tertiaryContainer, &tertiary, 10, Polarity::Nearer, false};
const ToneDeltaPair errorPair{&errorContainer, &error, 10, Polarity::Nearer, false};

const DynamicColor primary{&Scheme::primary, flat(40), flat(80), true, kHighestSurface, kAccentContrast, &primaryPair};
const DynamicColor onPrimary{&Scheme::primary, flat(100), flat(20), false, on(primary), kOnAccentContrast};
const DynamicColor primaryContainer{&Scheme::primary, flat(90), flat(30), true, kHighestSurface, kContainerContrast, &primaryPair};
const DynamicColor onPrimaryContainer{&Scheme::primary, flat(30), flat(90), false, on(primaryContainer), kOnContainerContrast};
const DynamicColor inversePrimary{&Scheme::primary, flat(80), flat(40), false, on(inverseSurface), kAccentContrast};

const DynamicColor secondary{&Scheme::secondary, flat(40), flat(80), true, kHighestSurface, kAccentContrast, &secondaryPair};
const DynamicColor onSecondary{&Scheme::secondary, flat(100), flat(20), false, on(secondary), kOnAccentContrast};
const DynamicColor secondaryContainer{&Scheme::secondary, flat(90), flat(30), true, kHighestSurface, kContainerContrast, &secondaryPair};
const DynamicColor onSecondaryContainer{&Scheme::secondary, flat(30), flat(90), false, on(secondaryContainer), kOnContainerContrast};

const DynamicColor tertiary{&Scheme::tertiary, flat(40), flat(80), true, kHighestSurface, kAccentContrast, &tertiaryPair};
const DynamicColor onTertiary{&Scheme::tertiary, flat(100), flat(20), false, on(tertiary), kOnAccentContrast};
const DynamicColor tertiaryContainer{&Scheme::tertiary, flat(90), flat(30), true, kHighestSurface, kContainerContrast, &tertiaryPair};
const DynamicColor onTertiaryContainer{&Scheme::tertiary, flat(30), flat(90), false, on(tertiaryContainer), kOnContainerContrast};

const DynamicColor error{&Scheme::error, flat(40), flat(80), true, kHighestSurface, kAccentContrast, &errorPair};
const DynamicColor onError{&Scheme::error, flat(100), flat(20), false, on(error), kOnAccentContrast};
const DynamicColor errorContainer{&Scheme::error, flat(90), flat(30), true, kHighestSurface, kContainerContrast, &errorPair};
const DynamicColor onErrorContainer{&Scheme::error, flat(30), flat(90), false, on(errorContainer), kOnContainerContrast};
// clang-format on

} // namespace role

Scheme tonalSpot(std::uint32_t seedArgb, bool dark, double contrastLevel)
{
    const double hue = Cam16::fromArgb(seedArgb).hue;
    return {
        dark,       contrastLevel, {hue, 36.0},  {hue, 16.0}, {sanitizeDegrees(hue + 60.0), 24.0},
        {hue, 6.0}, {hue, 8.0},    {25.0, 84.0}, // error: a fixed red, whatever the seed
    };
}

ColorScheme resolve(const Scheme &s)
{
    using namespace role;
    return {
        primary.argb(s),
        onPrimary.argb(s),
        primaryContainer.argb(s),
        onPrimaryContainer.argb(s),
        inversePrimary.argb(s),
        secondary.argb(s),
        onSecondary.argb(s),
        secondaryContainer.argb(s),
        onSecondaryContainer.argb(s),
        tertiary.argb(s),
        onTertiary.argb(s),
        tertiaryContainer.argb(s),
        onTertiaryContainer.argb(s),
        error.argb(s),
        onError.argb(s),
        errorContainer.argb(s),
        onErrorContainer.argb(s),
        background.argb(s),
        onBackground.argb(s),
        surface.argb(s),
        onSurface.argb(s),
        surfaceVariant.argb(s),
        onSurfaceVariant.argb(s),
        surfaceDim.argb(s),
        surfaceBright.argb(s),
        surfaceContainerLowest.argb(s),
        surfaceContainerLow.argb(s),
        surfaceContainer.argb(s),
        surfaceContainerHigh.argb(s),
        surfaceContainerHighest.argb(s),
        inverseSurface.argb(s),
        inverseOnSurface.argb(s),
        outline.argb(s),
        outlineVariant.argb(s),
        shadow.argb(s),
        scrim.argb(s),
        surfaceTint.argb(s),
    };
}

} // namespace

ColorScheme ColorScheme::fromSeed(std::uint32_t seedArgb, bool dark)
{
    return resolve(tonalSpot(seedArgb, dark, 0.0));
}
