// The six brick colours must stay apart for players with red-green colour blindness, not only
// through their symbols: every pair is compared after simulating deuteranopia and protanopia.
#include <array>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "core/Theme.h"

namespace Core {
namespace {

// L runs from 0 for black to 100 for white; a and b are 0 for greys.
struct Lab {
    double L, a, b;
};
using Mat3 = std::array<std::array<double, 3>, 3>;

// Undoes the sRGB transfer curve. The matrices below work on linear light, so applying them to the
// stored channel values would give wrong mixtures.
double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Full-severity dichromacy in linear RGB (Machado, Oliveira and Fernandes 2009).
constexpr Mat3 kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Mat3 kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
// The identity, so that normal vision takes the same path through ToLab() as the simulated ones.
constexpr Mat3 kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Converts in four steps: sRGB to linear light, through the vision matrix, on to XYZ, and then to
// Lab relative to the D65 white point.
Lab ToLab(Color c, const Mat3& m) {
    const double lin[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    double s[3];
    // The matrices have negative entries, so a result can leave the displayable range: pure red
    // under kProtanopia gives blue -0.003882, which becomes 0.
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    const double X = 0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2];
    const double Y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double Z = 0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2];
    // The cube root is replaced by a straight line near black, where its slope would grow without
    // bound. White gives f = 1 on all three axes, hence L = 100 and a = b = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Deg(double rad) {
    return rad * 180.0 / M_PI;
}
double Rad(double deg) {
    return deg * M_PI / 180.0;
}

// CIEDE2000 colour difference.
double DeltaE2000(Lab x, Lab y) {
    const double C1 = std::hypot(x.a, x.b), C2 = std::hypot(y.a, y.b), Cm = (C1 + C2) / 2;
    // Stretches the a axis for weak colours: G is 0.5 at chroma 0 and falls towards 0 as the
    // chroma grows.
    const double G = 0.5 * (1 - std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + G) * x.a, a2 = (1 + G) * y.a;
    const double C1p = std::hypot(a1, x.b), C2p = std::hypot(a2, y.b);
    // Hue angle in 0 to 360 degrees; a grey has no hue and gets 0.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dL = y.L - x.L, dC = C2p - C1p;
    // Takes the short way round the circle: from 350 to 10 is -340, which becomes 20. With a grey
    // on either side the hue difference stays 0.
    double dh = 0;
    if (C1p * C2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(C1p * C2p) * std::sin(Rad(dh / 2));
    const double Lm = (x.L + y.L) / 2, Cmp = (C1p + C2p) / 2;
    // If one colour is grey its hue is 0, so the plain sum is already the other one's hue.
    // Otherwise the mean must lie on the short arc: 350 and 20 give (370 - 360) / 2 = 5, not 185.
    double hm = h1 + h2;
    if (C1p * C2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double T = 1 - 0.17 * std::cos(Rad(hm - 30)) + 0.24 * std::cos(Rad(2 * hm)) +
                     0.32 * std::cos(Rad(3 * hm + 6)) - 0.20 * std::cos(Rad(4 * hm - 63));
    // Peaks at hue 275, in the blues. Through RT it couples the chroma and hue differences there
    // and fades out for other hues.
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double Rc = 2 * std::sqrt(std::pow(Cmp, 7) / (std::pow(Cmp, 7) + std::pow(25.0, 7)));
    const double SL = 1 + 0.015 * std::pow(Lm - 50, 2) / std::sqrt(20 + std::pow(Lm - 50, 2));
    const double SC = 1 + 0.045 * Cmp, SH = 1 + 0.015 * Cmp * T;
    const double RT = -std::sin(Rad(2 * dTheta)) * Rc;
    return std::sqrt(std::pow(dL / SL, 2) + std::pow(dC / SC, 2) + std::pow(dH / SH, 2) +
                     RT * (dC / SC) * (dH / SH));
}

TEST(ColourDifference, MatchesPublishedCiede2000Pairs) {
    // Pairs 1, 7, 17 and 25 of the reference data of Sharma, Wu and Dalal (2005).
    struct Case {
        Lab x, y;
        double dE;
    };
    // The first pair lies in that blue range, and the second has a grey, which takes the zero
    // chroma branches.
    for (const Case& c : {Case{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          Case{{50, 0, 0}, {50, -1, 2}, 2.3669}, Case{{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                          Case{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}})
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.dE, 1e-4);
}

// Above 10 two flat colours read as different at a glance; 12 leaves room for shading.
constexpr double kMinDifference = 12.0;

// Guards the palette test below: if the simulation changed too little, that test could pass
// without showing anything about colour blindness.
TEST(ColourDifference, SimulationMergesAClassicRedGreenPair) {
    // A common red and green: far apart for normal vision, nearly one colour without green cones.
    const Color red = *ParseHexColour("#e53935"), green = *ParseHexColour("#43a047");
    EXPECT_GT(DeltaE2000(ToLab(red, kNormal), ToLab(green, kNormal)), 40);
    EXPECT_LT(DeltaE2000(ToLab(red, kDeuteranopia), ToLab(green, kDeuteranopia)), kMinDifference);
}

TEST(BrickPalette, EveryPairStaysApartForRedGreenColourBlindness) {
    const char* assets = std::getenv("VELBO_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    Theme theme;
    std::string error;
    ASSERT_TRUE(theme.Load(assets, error)) << error;

    const char* names[] = {"Brick.RED",  "Brick.YELLOW", "Brick.PURPLE",
                           "Brick.BLUE", "Brick.ORANGE", "Brick.GREEN"};
    std::vector<Color> palette;
    for (const char* n : names) {
        // No usable colour has channels of -1, so a name that is absent cannot be mistaken for
        // black or a transparent colour.
        const Color missing{-1, -1, -1, -1};
        const Color c = theme.GetColour(n, missing);
        ASSERT_NE(c, missing) << n << " is not in the theme";
        palette.push_back(c);
    }
    struct Vision {
        const char* name;
        const Mat3& m;
    };
    for (const Vision& v : {Vision{"normal", kNormal}, Vision{"deuteranopia", kDeuteranopia},
                            Vision{"protanopia", kProtanopia}}) {
        // Starting j at i + 1 visits each pair once: six colours give 15 pairs, checked under
        // three kinds of vision.
        for (size_t i = 0; i < palette.size(); ++i)
            for (size_t j = i + 1; j < palette.size(); ++j)
                EXPECT_GE(DeltaE2000(ToLab(palette[i], v.m), ToLab(palette[j], v.m)), kMinDifference)
                    << names[i] << " and " << names[j] << " under " << v.name;
    }
}

} // namespace
} // namespace Core
