// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "airportdb/airport_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velquist::chart {

// The usable part of a record's list: no further than its count, and no further than what was
// stored, so a damaged record draws what it can.
template <typename T> std::size_t usable(const airportdb::StoredList<T>& list, std::int32_t count) {
    return count <= 0 ? 0 : std::min(list.elements.size(), static_cast<std::size_t>(count));
}

template <typename T>
const T* element_at(const airportdb::StoredList<T>& list, std::int32_t count,
                    std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= usable(list, count)) {
        return nullptr;
    }
    return &list.elements[static_cast<std::size_t>(position)];
}

} // namespace velquist::chart
