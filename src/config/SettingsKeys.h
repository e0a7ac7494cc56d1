#pragma once

// The settings keys: one list per value type, in table order. Each entry gives the key name (as
// it is written in the settings file and in map attributes), its built-in default and, for
// numbers, the inclusive range. The enums, the name lists and the default and range tables are
// all generated from these lists, so they cannot drift apart.

// X(key, default)
#define ASTRAVA_BOOL_SETTINGS(X)     \
    X(showNEWS, 1)                   \
    X(showCoordSys, 1)               \
    X(showRaster, 1)                 \
    X(showVolumes, 1)                \
    X(showFilledVolumes, 1)          \
    X(showLines, 1)                  \
    X(showUplines, 1)                \
    X(showLabels, 1)                 \
    X(showAllLabels, 0)              \
    X(showAlternativeLabels, 0)      \
    X(showXtraLabels, 1)             \
    X(showHalos, 1)                  \
    X(showLegendVolumes, 0)          \
    X(showLegendAffiliations, 0)     \
    X(showInfoDisplay, 0)            \
    X(showInfoDisplayInFlight, 1)    \
    X(showTransparentScenery, 1)     \
    X(showCloudGiants, 1)            \
    X(showSkybox, 0)                 \
    X(showCrosshair, 0)              \
    X(holdDistLines, 0)              \
    X(playSounds, 1)                 \
    X(playAmbient, 1)                \
    X(gfxOverlayAlpha, 1)            \
    X(gfxOverlaySticky, 0)           \
    X(gfxOverlayCenter, 0)           \
    X(gfxSafetyMode, 0)              \
    X(gfxVsync, 1)                   \
    X(gfxStartFullScreen, 0)         \
    X(infoInfluence, 1)              \
    X(infoQuadrant, 0)               \
    X(windowMenu, 1)                 \
    X(invertTravelModeY, 0)          \
    X(joystickOn, 0)

// X(key, default, minimum, maximum)
#define ASTRAVA_INT_SETTINGS(X)      \
    X(stdPriority, 3, 0, 15)         \
    X(subdivisions, 3, 0, 5)         \
    X(gfxScreenWidth, 0, 0, 4096)    \
    X(gfxScreenHeight, 0, 0, 3072)   \
    X(haloNumRays, 21, 0, 99)

// X(key, default, minimum, maximum); the bounds are the floats nearest to these decimals.
#define ASTRAVA_FLOAT_SETTINGS(X)            \
    X(volume, 1.0f, 0.0f, 2.0f)              \
    X(fontSizeFactor, 1.0f, 0.5f, 2.0f)      \
    X(speedGotoSystem, 1.0f, 0.1f, 10.0f)    \
    X(speedScreenSaver, 1.0f, 0.1f, 10.0f)   \
    X(imageSizeFactor, 1.0f, 0.5f, 2.0f)     \
    X(speedCursorKeys, 1.0f, 0.1f, 10.0f)    \
    X(speedTravelMode, 1.0f, 0.1f, 10.0f)

// X(key, default)
#define ASTRAVA_TEXT_SETTINGS(X)     \
    X(fontNormal, "Arial")           \
    X(fontDisplay, "Verdana")        \
    X(axisMap, "")                   \
    X(buttonMap, "")

#define ASTRAVA_SETTINGS_ENUMERATOR(key, ...) key,

// Indices into the four tables: `BoolSetting::showRaster` is the position of "showRaster" in
// the boolean key list. Every accessor of `Settings` also takes the plain index.
enum class BoolSetting : int { ASTRAVA_BOOL_SETTINGS(ASTRAVA_SETTINGS_ENUMERATOR) };
enum class IntSetting : int { ASTRAVA_INT_SETTINGS(ASTRAVA_SETTINGS_ENUMERATOR) };
enum class FloatSetting : int { ASTRAVA_FLOAT_SETTINGS(ASTRAVA_SETTINGS_ENUMERATOR) };
enum class TextSetting : int { ASTRAVA_TEXT_SETTINGS(ASTRAVA_SETTINGS_ENUMERATOR) };

#undef ASTRAVA_SETTINGS_ENUMERATOR

#define ASTRAVA_SETTINGS_COUNT(...) +1
constexpr int BoolSettingCount = 0 ASTRAVA_BOOL_SETTINGS(ASTRAVA_SETTINGS_COUNT);
constexpr int IntSettingCount = 0 ASTRAVA_INT_SETTINGS(ASTRAVA_SETTINGS_COUNT);
constexpr int FloatSettingCount = 0 ASTRAVA_FLOAT_SETTINGS(ASTRAVA_SETTINGS_COUNT);
constexpr int TextSettingCount = 0 ASTRAVA_TEXT_SETTINGS(ASTRAVA_SETTINGS_COUNT);
#undef ASTRAVA_SETTINGS_COUNT

static_assert(BoolSettingCount == 34);
static_assert(IntSettingCount == 5);
static_assert(FloatSettingCount == 7);
static_assert(TextSettingCount == 4);
