/*
 * Builds the three built-in aircraft profiles and serves them by fixed position or by id. all()
 * keeps a function-local static list that is built on its first call from the three builder
 * functions, in the order a320, a330, b737. The accessors a320(), a330() and b737() index that
 * list at 0, 1 and 2, so changing the order of the initializer list changes what they return.
 * getById scans the same list. The list is static and never changed, so every reference and
 * pointer handed out stays valid for the rest of the program.
 */
#include "data/models/performance_data.h"

namespace {

AircraftPerformanceProfile a320Profile() {
    // Takeoff rows are weight, V1, VR, V2; landing rows are weight, VREF, VAPP. Rows rise in
    // weight, and the last row of each table sits at the maximum takeoff or landing weight, which
    // here is also the reference weight. The first flap entry of each list has factor 1.0; a
    // landing factor above 1, such as "3" at 1.1, lengthens the distance.
    return {
        .id = "a320",
        .name = "A320-200",
        .maxTakeoffWeight = 78000,
        .maxLandingWeight = 66000,
        .operatingEmptyWeight = 42600,
        .takeoffFlaps = {{"1+F", 1.0}, {"2", 0.95}, {"3", 0.92}},
        .landingFlaps = {{"FULL", 1.0}, {"3", 1.1}},
        .takeoffVSpeeds = {{50000, 118, 120, 127},
                           {55000, 124, 127, 133},
                           {60000, 131, 133, 139},
                           {65000, 137, 139, 145},
                           {70000, 142, 144, 150},
                           {75000, 148, 150, 155},
                           {78000, 151, 153, 158}},
        .landingVSpeeds = {{45000, 121, 126},
                           {50000, 127, 132},
                           {55000, 133, 138},
                           {58000, 136, 141},
                           {60000, 138, 143},
                           {63000, 142, 147},
                           {66000, 145, 150}},
        .baseTakeoffDistance = 1600,
        .baseLandingDistance = 1500,
        .takeoffReferenceWeight = 78000,
        .landingReferenceWeight = 66000,
    };
}

AircraftPerformanceProfile a330Profile() {
    // Same layout as the A320 profile: the last speed rows, 251000 and 191000, match the maximum
    // and reference weights.
    return {
        .id = "a330",
        .name = "A330-900",
        .maxTakeoffWeight = 251000,
        .maxLandingWeight = 191000,
        .operatingEmptyWeight = 132000,
        .takeoffFlaps = {{"1+F", 1.0}, {"2", 0.96}, {"3", 0.93}},
        .landingFlaps = {{"FULL", 1.0}, {"3", 1.08}},
        .takeoffVSpeeds = {{150000, 125, 128, 137},
                           {170000, 133, 136, 145},
                           {190000, 141, 144, 152},
                           {200000, 145, 148, 156},
                           {220000, 152, 155, 163},
                           {240000, 159, 162, 169},
                           {251000, 163, 166, 173}},
        .landingVSpeeds = {{140000, 121, 126},
                           {150000, 126, 131},
                           {160000, 131, 136},
                           {170000, 135, 140},
                           {180000, 140, 145},
                           {185000, 142, 147},
                           {191000, 145, 150}},
        .baseTakeoffDistance = 2500,
        .baseLandingDistance = 1800,
        .takeoffReferenceWeight = 251000,
        .landingReferenceWeight = 191000,
    };
}

AircraftPerformanceProfile b737Profile() {
    // Unlike the Airbus profiles, the second landing flap entry here has a factor below 1, so "40"
    // shortens the landing distance.
    return {
        .id = "b737",
        .name = "B737-800",
        .maxTakeoffWeight = 79016,
        .maxLandingWeight = 66361,
        .operatingEmptyWeight = 41413,
        .takeoffFlaps = {{"1", 1.0}, {"5", 0.94}, {"15", 0.9}},
        .landingFlaps = {{"30", 1.0}, {"40", 0.93}},
        .takeoffVSpeeds = {{50000, 119, 122, 130},
                           {55000, 126, 129, 136},
                           {60000, 132, 135, 141},
                           {65000, 138, 141, 147},
                           {70000, 144, 147, 152},
                           {75000, 149, 152, 157},
                           {79016, 153, 156, 161}},
        .landingVSpeeds = {{45000, 119, 124},
                           {50000, 125, 130},
                           {55000, 131, 136},
                           {58000, 135, 140},
                           {60000, 137, 142},
                           {63000, 141, 146},
                           {66361, 144, 149}},
        .baseTakeoffDistance = 2200,
        .baseLandingDistance = 1600,
        .takeoffReferenceWeight = 79016,
        .landingReferenceWeight = 66361,
    };
}

} // namespace

const QList<AircraftPerformanceProfile>& PerformanceProfiles::all() {
    // C++ initializes a function-local static once, on the first call, even when several threads
    // call at the same time. The index accessors below depend on this order.
    static const QList<AircraftPerformanceProfile> profiles = {a320Profile(), a330Profile(), b737Profile()};
    return profiles;
}

const AircraftPerformanceProfile& PerformanceProfiles::a320() {
    // Index 0 is the first entry of the list in all(). Every profile is built when any accessor is
    // first called.
    return all()[0];
}

const AircraftPerformanceProfile& PerformanceProfiles::a330() {
    return all()[1];
}

const AircraftPerformanceProfile& PerformanceProfiles::b737() {
    return all()[2];
}

// The comparison is exact and case-sensitive, so "A320" finds nothing. The returned pointer points
// into the static list and is never freed.
const AircraftPerformanceProfile* PerformanceProfiles::getById(const QString& id) {
    for (const AircraftPerformanceProfile& profile : all()) {
        if (profile.id == id)
            return &profile;
    }
    // Reached for any id that is not one of the three built-in ones, including an empty id.
    return nullptr;
}
