// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace velquist::bglgen {

// A description that does not follow the schema; the message names the place, such as
// airports[2].runways[0].number.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velquist::bglgen
