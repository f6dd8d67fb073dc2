/*
 * Computes takeoff and landing figures from an aircraft profile. Both calculations follow the same
 * path: pressure altitude from elevation and QNH, then the ISA deviation at that altitude, then
 * table speeds interpolated by weight and corrected for both, then the required distance and the
 * margin against the runway. The maximum weight is found separately by bisection over the same
 * distance function, with the actual weight left out. Unknown aircraft, out-of-range flap indexes
 * and empty speed tables raise AppError. The profile lookup is the only step that reaches beyond
 * this file.
 */
#include "data/services/performance_service.h"

#include "core/app_error.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

const AircraftPerformanceProfile& profileFor(const QString& aircraftId) {
    const AircraftPerformanceProfile* profile = PerformanceProfiles::getById(aircraftId);
    if (!profile)
        throw AppError("Unknown aircraft \"" + aircraftId + "\"");
    return *profile;
}

double flapFactor(const QList<FlapSetting>& flaps, int flapIndex) {
    if (flapIndex < 0 || flapIndex >= flaps.size())
        throw AppError("No flap setting number " + QString::number(flapIndex + 1));
    return flaps[flapIndex].factor;
}

// Interpolates the given speed columns between the two rows around the weight.
// A weight that is not a number takes the first row, like one below it.
template <typename Row, std::size_t N>
std::array<double, N> tableSpeeds(const QList<Row>& rows, double weight,
                                  const std::array<double Row::*, N>& columns) {
    if (rows.isEmpty())
        throw AppError("The aircraft has no speed table");
    std::array<double, N> speeds{};
    const auto take = [&](const Row& row) {
        for (std::size_t c = 0; c < N; ++c)
            speeds[c] = row.*columns[c];
        return speeds;
    };
    // Rows are taken as sorted by ascending weight. The negated test also catches NaN, which fails
    // every comparison and so takes the first row.
    if (!(weight > rows.first().weight))
        return take(rows.first());
    if (weight >= rows.last().weight)
        return take(rows.last());

    qsizetype i = 0;
    // The i + 2 bound keeps rows[i + 1] inside the list. With rows at 40000, 60000 and 80000 kg, a
    // weight of 70000 moves i to 1 and stops there, giving lower 60000, upper 80000 and t = 0.5.
    while (i + 2 < rows.size() && !(weight <= rows[i + 1].weight))
        ++i;
    // lower.weight < weight <= upper.weight here, so rows of equal weight
    // never meet in one segment.
    const Row& lower = rows[i];
    const Row& upper = rows[i + 1];
    // upper.weight is greater than lower.weight here, so the division cannot be by zero, and t
    // lies in (0, 1].
    const double t = (weight - lower.weight) / (upper.weight - lower.weight);
    for (std::size_t c = 0; c < N; ++c)
        speeds[c] = lower.*columns[c] + t * (upper.*columns[c] - lower.*columns[c]);
    return speeds;
}

// std::round rounds halves away from zero.
double correctedSpeed(double speed, double pressureAltitude, double isaDeviation) {
    // Speeds grow 1 % per 1000 ft of pressure altitude, and 0.5 % per 10 °C above ISA only; colder
    // than ISA leaves them unchanged. For example 150 kt at 2000 ft and ISA +10 gives 150 × 1.02 ×
    // 1.005 = 153.765, rounded to 154.
    const double altitudeFactor = 1 + 0.01 * pressureAltitude / 1000;
    const double temperatureFactor = isaDeviation > 0 ? 1 + 0.005 * isaDeviation / 10 : 1.0;
    return std::round(speed * altitudeFactor * temperatureFactor);
}

// Evaluated left to right in this order so the figures match to the last bit.
double requiredDistance(double base, double referenceWeight, double flapFactor, double isaDeviation,
                        double pressureAltitude, double weight, double wind) {
    const double ratio = weight / referenceWeight;
    // Distance grows with the square of weight against the reference weight, 7 % per 1000 ft, and
    // 1 % per degree above ISA. At 1.1 times the reference weight the distance is 1.21 times the
    // base before the other factors.
    return base * (ratio * ratio) * (1 + 0.07 * pressureAltitude / 1000) *
           (1 + 0.01 * std::max(0.0, isaDeviation)) * PerformanceService::windFactor(wind) * flapFactor;
}

double floorTo100(double weight) {
    return std::floor(weight / 100) * 100;
}

// Bisects between a weight that fits and one that does not. The maximum is
// tried first, since bisection alone never reaches it; a distance that is not
// a number never fits.
std::optional<double> heaviestFittingWeight(double emptyWeight, double maxWeight, double runwayLength,
                                            const std::function<double(double)>& distanceAt) {
    // A NaN distance compares false against the runway length, so it counts as not fitting.
    const auto fits = [&](double weight) { return distanceAt(weight) <= runwayLength; };
    // When the maximum weight fits, it is returned rounded down to whole 100 kg without any
    // search.
    if (fits(maxWeight))
        return floorTo100(maxWeight);
    // Distance rises with weight, so if the empty weight does not fit no lighter weight in the
    // range will; the caller shows this as no weight fitting.
    if (!fits(emptyWeight))
        return std::nullopt;
    double lo = emptyWeight;
    double hi = maxWeight;
    // Each step halves the bracket, so 40 steps shrink a 40000 kg range to about 4e-8 kg, far
    // below the 100 kg step of the result. lo always holds a weight that fits.
    for (int step = 0; step < 40; ++step) {
        const double mid = (lo + hi) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    // Rounding down keeps the result on the fitting side, for example 78050.7 becomes 78000.
    return floorTo100(lo);
}

} // namespace

double PerformanceService::pressureAltitude(double elevation, double qnh) {
    // Each hPa below 1013.25 adds 30 ft. For example, 1000 ft at 1003.25 hPa gives 1000 + 10 × 30
    // = 1300 ft.
    return elevation + (1013.25 - qnh) * 30;
}

double PerformanceService::isaDeviation(double temperature, double pressureAltitude) {
    // ISA temperature falls 1.98 °C per 1000 ft from 15 °C. For example, 25 °C at 2000 ft is 25 −
    // 11.04 = 13.96 above ISA.
    return temperature - (15 - pressureAltitude / 1000 * 1.98);
}

TakeoffResult PerformanceService::calculateTakeoff(const PerformanceInput& input) const {
    const AircraftPerformanceProfile& profile = profileFor(input.aircraftId);
    const double pa = pressureAltitude(input.elevation, input.qnh);
    const double deviation = isaDeviation(input.temperature, pa);
    const TakeoffSpeeds speeds =
        interpolateTakeoffVSpeeds(profile.takeoffVSpeeds, input.weight, pa, deviation);
    const double distance =
        calculateTakeoffDistance(input.flapIndex, profile, deviation, pa, input.weight, input.wind);
    // A negative margin shows the runway as too short; exactly zero still counts as OK.
    const double margin = input.runwayLength - distance;
    return {
        .v1 = speeds.v1,
        .vr = speeds.vr,
        .v2 = speeds.v2,
        .requiredDistance = distance,
        .runwayLength = input.runwayLength,
        .margin = margin,
        .maxTow = calculateMaxTow(input.flapIndex, profile, deviation, pa, input.runwayLength, input.wind),
        .runwayOk = margin >= 0,
    };
}

LandingResult PerformanceService::calculateLanding(const PerformanceInput& input) const {
    const AircraftPerformanceProfile& profile = profileFor(input.aircraftId);
    const double pa = pressureAltitude(input.elevation, input.qnh);
    const double deviation = isaDeviation(input.temperature, pa);
    const LandingSpeeds speeds =
        interpolateLandingVSpeeds(profile.landingVSpeeds, input.weight, pa, deviation);
    const double distance =
        calculateLandingDistance(input.flapIndex, profile, deviation, pa, input.weight, input.wind);
    const double margin = input.runwayLength - distance;
    return {
        .vref = speeds.vref,
        .vapp = speeds.vapp,
        .requiredDistance = distance,
        .runwayLength = input.runwayLength,
        .margin = margin,
        .maxLw = calculateMaxLw(input.flapIndex, profile, deviation, pa, input.runwayLength, input.wind),
        .runwayOk = margin >= 0,
    };
}

TakeoffSpeeds PerformanceService::interpolateTakeoffVSpeeds(const QList<VSpeedRow>& table, double weight,
                                                            double pressureAltitude, double isaDeviation) {
    const auto speeds =
        tableSpeeds<VSpeedRow, 3>(table, weight, {&VSpeedRow::v1, &VSpeedRow::vr, &VSpeedRow::v2});
    return {
        .v1 = correctedSpeed(speeds[0], pressureAltitude, isaDeviation),
        .vr = correctedSpeed(speeds[1], pressureAltitude, isaDeviation),
        .v2 = correctedSpeed(speeds[2], pressureAltitude, isaDeviation),
    };
}

LandingSpeeds PerformanceService::interpolateLandingVSpeeds(const QList<LandingVSpeedRow>& table,
                                                            double weight, double pressureAltitude,
                                                            double isaDeviation) {
    const auto speeds =
        tableSpeeds<LandingVSpeedRow, 2>(table, weight, {&LandingVSpeedRow::vref, &LandingVSpeedRow::vapp});
    return {
        .vref = correctedSpeed(speeds[0], pressureAltitude, isaDeviation),
        .vapp = correctedSpeed(speeds[1], pressureAltitude, isaDeviation),
    };
}

double PerformanceService::calculateTakeoffDistance(int flapIndex, const AircraftPerformanceProfile& profile,
                                                    double isaDeviation, double pressureAltitude,
                                                    double weight, double wind) {
    return requiredDistance(profile.baseTakeoffDistance, profile.takeoffReferenceWeight,
                            flapFactor(profile.takeoffFlaps, flapIndex), isaDeviation, pressureAltitude,
                            weight, wind);
}

double PerformanceService::calculateLandingDistance(int flapIndex, const AircraftPerformanceProfile& profile,
                                                    double isaDeviation, double pressureAltitude,
                                                    double weight, double wind) {
    return requiredDistance(profile.baseLandingDistance, profile.landingReferenceWeight,
                            flapFactor(profile.landingFlaps, flapIndex), isaDeviation, pressureAltitude,
                            weight, wind);
}

std::optional<double> PerformanceService::calculateMaxTow(int flapIndex,
                                                          const AircraftPerformanceProfile& profile,
                                                          double isaDeviation, double pressureAltitude,
                                                          double runwayLength, double wind) {
    return heaviestFittingWeight(
        profile.operatingEmptyWeight, profile.maxTakeoffWeight, runwayLength, [&](double weight) {
            return calculateTakeoffDistance(flapIndex, profile, isaDeviation, pressureAltitude, weight, wind);
        });
}

std::optional<double> PerformanceService::calculateMaxLw(int flapIndex,
                                                         const AircraftPerformanceProfile& profile,
                                                         double isaDeviation, double pressureAltitude,
                                                         double runwayLength, double wind) {
    return heaviestFittingWeight(
        profile.operatingEmptyWeight, profile.maxLandingWeight, runwayLength, [&](double weight) {
            return calculateLandingDistance(flapIndex, profile, isaDeviation, pressureAltitude, weight, wind);
        });
}

double PerformanceService::windFactor(double wind) {
    // A headwind takes 1.5 % off per knot and a tailwind adds 2.5 % per knot. For example, 10 kt
    // of headwind gives 0.85 and 10 kt of tailwind gives 1.25.
    if (wind >= 0)
        return 1 - 0.015 * wind;
    return 1 + 0.025 * std::abs(wind);
}
