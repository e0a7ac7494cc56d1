#pragma once

// ScriptStep: one step of a script (Script.h): move the camera, wait, show a text, mark an
// object, switch a display setting, select a phase. The steps are read and checked when the map
// is read, so that running them cannot fail; positions are map units until the map converts
// them with transform.
//
// `period` is the step's duration in milliseconds (0: none). Steps that finish at once (mark,
// flag, phase) always have period 0.

#include "foundation/Vec3.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>

class StellarObject;

class ScriptStep {
public:
    enum Kind : int {
        KindMove = 1,
        KindWait,
        KindText,
        KindMark,
        KindFlag,
        KindPhase,
    };

    explicit ScriptStep(uint32_t stepPeriod) : period(stepPeriod) {}
    virtual ~ScriptStep();
    ScriptStep(const ScriptStep&) = delete;
    ScriptStep& operator=(const ScriptStep&) = delete;

    // Points and lengths from map units to scene units: (p - origin) * factor. Nothing here.
    virtual void transform(const Vec3& origin, float factor);
    virtual Kind kind() const = 0;

    uint32_t period = 0;
};

// Moves the camera to a new target and eye, over the period or at once.
class MoveStep : public ScriptStep {
public:
    explicit MoveStep(uint32_t stepPeriod) : ScriptStep(stepPeriod) {}

    // Both points and the distance.
    void transform(const Vec3& origin, float factor) override;
    Kind kind() const override { return KindMove; }

    Vec3 lookat;
    bool hasLookat = false;
    Vec3 camera;
    bool hasCamera = false;
    // The camera is the current eye ("*"): the eye moves along its line to the target.
    bool cameraIsEye = false;
    // The distance from the target (0: not given).
    float dist = 0.0f;
};

// Waits for the period.
class WaitStep : public ScriptStep {
public:
    explicit WaitStep(uint32_t stepPeriod) : ScriptStep(stepPeriod) {}
    Kind kind() const override { return KindWait; }
};

// Shows a text display; title and text are taken from the element copy when the step runs.
class TextStep : public ScriptStep {
public:
    TextStep(uint32_t stepPeriod, std::unique_ptr<XmlElement> textElement)
        : ScriptStep(stepPeriod), element(std::move(textElement))
    {
    }
    Kind kind() const override { return KindText; }

    std::unique_ptr<XmlElement> element;
};

// Marks an object of the map (none: unmarks) and shows or hides the info display.
class MarkStep : public ScriptStep {
public:
    MarkStep(StellarObject* markedObject, bool showInfo) : ScriptStep(0), object(markedObject), info(showInfo) {}
    Kind kind() const override { return KindMark; }

    StellarObject* object = nullptr; // the map's, not owned
    bool info = false;
};

// Sets a boolean setting of the viewer's copy.
class FlagStep : public ScriptStep {
public:
    FlagStep(int settingIndex, bool settingValue) : ScriptStep(0), index(settingIndex), value(settingValue) {}
    Kind kind() const override { return KindFlag; }

    int index = 0;
    bool value = false;
};

// Selects a phase (counted from 0).
class PhaseStep : public ScriptStep {
public:
    explicit PhaseStep(int phaseIndex) : ScriptStep(0), phase(phaseIndex) {}
    Kind kind() const override { return KindPhase; }

    int phase = 0;
};
