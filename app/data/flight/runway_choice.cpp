/*
 * Lists every runway end of an airport as a RunwayChoice, with its usable length in metres, the
 * METAR wind along it and whether it meets a required distance, then orders the ends for
 * suggestion. availableMetres supplies each length. The order is found by stable-sorting positions
 * and then copying the records out in that order.
 */
#include "data/flight/runway_choice.h"

#include "data/weather/metar.h"

#include <algorithm>
#include <vector>

double availableMetres(const Runway& runway, const RunwayEnd& end, PerformanceMode mode) {
    double feet = runway.lengthFeet;
    if (mode == PerformanceMode::landing)
        feet -= end.displacedThresholdFeet.value_or(0);
    // A threshold longer than the recorded length gives 0 rather than a negative length.
    return std::max(0.0, feet * metresPerFoot);
}

QList<RunwayChoice> runwayChoices(const Airport& airport, PerformanceMode mode,
                                  const std::optional<MetarData>& metar,
                                  std::optional<double> requiredMetres) {
    QList<RunwayChoice> choices;
    for (const Runway& runway : airport.runways) {
        for (const RunwayEnd& end : runway.ends) {
            RunwayChoice choice;
            choice.endIdent = end.ident;
            choice.availableMetres = availableMetres(runway, end, mode);
            choice.lengthEstimated = mode == PerformanceMode::landing;
            if (metar)
                choice.wind = runwayWind(*metar, end.headingTrue);
            // Without a required distance every end counts as long enough, so only the wind orders
            // them.
            choice.longEnough = !requiredMetres || choice.availableMetres >= *requiredMetres;
            choices.append(choice);
        }
    }
    // Positions are sorted, not the records: moving optionals around in a
    // sort trips GCC 12's uninitialised-value warning.
    std::vector<qsizetype> order(size_t(choices.size()));
    for (qsizetype i = 0; i < choices.size(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&choices](qsizetype left, qsizetype right) {
        const RunwayChoice& a = choices[left];
        const RunwayChoice& b = choices[right];
        if (a.longEnough != b.longEnough)
            return a.longEnough;
        if (a.wind.has_value() != b.wind.has_value())
            return a.wind.has_value();
        // Equal has_value here, so when a has a wind b has one too. Two ends without wind, or with
        // equal headwinds, compare false and keep file order. A tailwind is negative and sorts
        // after any headwind.
        return a.wind && a.wind->headwind > b.wind->headwind;
    });
    QList<RunwayChoice> sorted;
    sorted.reserve(choices.size());
    for (qsizetype i : order)
        sorted.append(choices[i]);
    return sorted;
}
