#pragma once

#include "data/models/performance_data.h"

#include <optional>

// Takeoff and landing figures from the built-in profiles. Pure arithmetic:
// no state, no storage, no network. Weights kg, distances m, speeds kt,
// altitudes ft, temperatures °C.
class PerformanceService {
public:
    // Raise AppError when the aircraft or the flap index is unknown.
    TakeoffResult calculateTakeoff(const PerformanceInput& input) const;
    LandingResult calculateLanding(const PerformanceInput& input) const;

    static double pressureAltitude(double elevation, double qnh);
    static double isaDeviation(double temperature, double pressureAltitude);

    // Speeds of the table at the weight (held at the first and last rows),
    // corrected for altitude and heat and rounded to whole knots.
    static TakeoffSpeeds interpolateTakeoffVSpeeds(const QList<VSpeedRow>& table, double weight,
                                                   double pressureAltitude, double isaDeviation);
    static LandingSpeeds interpolateLandingVSpeeds(const QList<LandingVSpeedRow>& table, double weight,
                                                   double pressureAltitude, double isaDeviation);

    // Unrounded required distance.
    static double calculateTakeoffDistance(int flapIndex, const AircraftPerformanceProfile& profile,
                                           double isaDeviation, double pressureAltitude, double weight,
                                           double wind);
    static double calculateLandingDistance(int flapIndex, const AircraftPerformanceProfile& profile,
                                           double isaDeviation, double pressureAltitude, double weight,
                                           double wind);

    // Heaviest weight between the operating empty weight and the maximum, in
    // whole 100 kg, whose distance fits the runway; none when not even the
    // empty weight fits.
    static std::optional<double> calculateMaxTow(int flapIndex, const AircraftPerformanceProfile& profile,
                                                 double isaDeviation, double pressureAltitude,
                                                 double runwayLength, double wind);
    static std::optional<double> calculateMaxLw(int flapIndex, const AircraftPerformanceProfile& profile,
                                                double isaDeviation, double pressureAltitude,
                                                double runwayLength, double wind);

    // Distance factor of a wind component (positive headwind), unbounded.
    static double windFactor(double wind);
};
