// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/taxiway_runs.h"

#include "chart/record_lists.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <tuple>

namespace velquist::chart {

namespace {

// Groups taxiway paths that share a name and a point into runs, using disjoint sets over path
// positions. Both ends of each eligible path are collected and sorted, neighbours with equal point
// and name are joined, and a last pass in record order gathers the paths by their set's root.
class DisjointSets {
public:
    explicit DisjointSets(std::size_t n)
        : m_parent(n) {
        std::iota(m_parent.begin(), m_parent.end(), std::size_t{0});
    }
    std::size_t root(std::size_t i) {
        while (m_parent[i] != i) {
            // Points each visited entry at its grandparent, which shortens later searches without
            // changing the root: in 0 -> 1 -> 2 -> 3, entry 0 then points at 2.
            m_parent[i] = m_parent[m_parent[i]];
            i = m_parent[i];
        }
        return i;
    }
    void join(std::size_t a, std::size_t b) { m_parent[root(a)] = root(b); }

private:
    std::vector<std::size_t> m_parent;
};

} // namespace

std::vector<std::vector<std::size_t>> taxiway_runs(const airportdb::AirportRecord& airport) {
    const auto& paths = airport.taxi_paths.elements;
    const std::size_t path_count = usable(airport.taxi_paths, airport.taxi_path_count);
    const auto point_count =
        static_cast<std::int32_t>(usable(airport.taxi_points, airport.taxi_point_count));
    // Both loops below must use this same test; a path let through only by the second would become
    // a run of its own.
    auto named = [&](std::size_t i) {
        const airportdb::TaxiwayPath& p = paths[i];
        return p.is(airportdb::TaxiwayPathKind::Taxiway) && !p.name.empty() && p.name != " " &&
               p.start_point >= 0 && p.start_point < point_count && p.end_point >= 0 &&
               p.end_point < point_count;
    };

    // Each named path's two ends, sorted so that the paths of one name at one point stand together.
    struct End {
        std::int32_t point;
        // A view into the record's own name, so the airport must stay unchanged while the ends are
        // in use.
        std::string_view name;
        std::size_t path;
    };
    std::vector<End> ends;
    for (std::size_t i = 0; i < path_count; ++i) {
        if (named(i)) {
            ends.push_back({paths[i].start_point, paths[i].name, i});
            ends.push_back({paths[i].end_point, paths[i].name, i});
        }
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
        return std::tie(a.point, a.name, a.path) < std::tie(b.point, b.name, b.path);
    });
    DisjointSets sets(path_count);
    // Sorting makes comparing neighbours enough. If paths 0 and 1 named A and path 2 named B all
    // meet at point 2, their order there is A0, A1, B2, so 0 and 1 join and 2 stays apart. A path
    // whose two ends are one point joins itself, which changes nothing.
    for (std::size_t i = 1; i < ends.size(); ++i) {
        if (ends[i].point == ends[i - 1].point && ends[i].name == ends[i - 1].name) {
            sets.join(ends[i].path, ends[i - 1].path);
        }
    }

    std::vector<std::vector<std::size_t>> runs;
    // path_count marks a root without a run yet. It cannot be mistaken for a run's index, since
    // there are at most path_count runs, numbered from 0.
    std::vector<std::size_t> run_of_root(path_count, path_count);
    for (std::size_t i = 0; i < path_count; ++i) {
        if (!named(i)) {
            continue;
        }
        const std::size_t r = sets.root(i);
        if (run_of_root[r] == path_count) {
            run_of_root[r] = runs.size();
            runs.emplace_back();
        }
        runs[run_of_root[r]].push_back(i);
    }
    return runs;
}

} // namespace velquist::chart
