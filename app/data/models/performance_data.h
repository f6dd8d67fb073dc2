#pragma once

#include <QList>
#include <QString>
#include <optional>

// A flap setting as its chip shows it, with its effect on the required distance.
struct FlapSetting {
    QString label;
    double factor = 1.0; // 1.0 is the reference setting; below 1 shortens the distance
};

// One row of a takeoff speed table: speeds at sea level, ISA.
struct VSpeedRow {
    double weight = 0; // kg
    double v1 = 0;     // kt
    double vr = 0;
    double v2 = 0;
};

// One row of a landing speed table.
struct LandingVSpeedRow {
    double weight = 0; // kg
    double vref = 0;   // kt
    double vapp = 0;
};

// Built-in figures of one aircraft type. Speed tables have at least one row,
// in ascending weight; flap lists are never empty.
struct AircraftPerformanceProfile {
    QString id;
    QString name;
    double maxTakeoffWeight = 0;     // kg
    double maxLandingWeight = 0;     // kg
    double operatingEmptyWeight = 0; // kg
    QList<FlapSetting> takeoffFlaps;
    QList<FlapSetting> landingFlaps;
    QList<VSpeedRow> takeoffVSpeeds;
    QList<LandingVSpeedRow> landingVSpeeds;
    double baseTakeoffDistance = 0;    // m
    double baseLandingDistance = 0;    // m
    double takeoffReferenceWeight = 0; // kg at which baseTakeoffDistance holds
    double landingReferenceWeight = 0; // kg at which baseLandingDistance holds
};

// The three profiles compiled into the program, in the order of their chips.
class PerformanceProfiles {
public:
    static const QList<AircraftPerformanceProfile>& all();
    static const AircraftPerformanceProfile& a320();
    static const AircraftPerformanceProfile& a330();
    static const AircraftPerformanceProfile& b737();

    // The first profile whose id matches exactly, or null.
    static const AircraftPerformanceProfile* getById(const QString& id);
};

enum class PerformanceMode { takeoff, landing };

// One set of conditions to calculate.
struct PerformanceInput {
    QString aircraftId;
    double weight = 0;       // kg
    double elevation = 0;    // ft
    double temperature = 0;  // °C
    double qnh = 0;          // hPa
    double wind = 0;         // kt along the runway; negative is a tailwind
    int flapIndex = 0;       // into the mode's flap list
    double runwayLength = 0; // m
};

struct TakeoffSpeeds {
    double v1 = 0;
    double vr = 0;
    double v2 = 0;
};

struct LandingSpeeds {
    double vref = 0;
    double vapp = 0;
};

struct TakeoffResult {
    double v1 = 0; // kt, whole
    double vr = 0;
    double v2 = 0;
    double requiredDistance = 0; // m, unrounded
    double runwayLength = 0;     // m
    double margin = 0;           // m, runwayLength - requiredDistance
    // Heaviest takeoff weight (kg, multiple of 100) whose distance fits the
    // runway; none when not even the operating empty weight fits.
    std::optional<double> maxTow;
    bool runwayOk = false; // margin >= 0
};

struct LandingResult {
    double vref = 0; // kt, whole
    double vapp = 0;
    double requiredDistance = 0;
    double runwayLength = 0;
    double margin = 0;
    std::optional<double> maxLw; // as maxTow, for the landing weight
    bool runwayOk = false;
};
