#pragma once
// Reusable value checks for TypeBuilder::Field(name, member, check): each returns a functor
// giving an error text (empty when the value is fine) that states the accepted range.
#include <cmath>
#include <sstream>
#include <string>

#include "platform/base/math.h"

namespace bs {

namespace field_checks_detail {
inline std::string Number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace field_checks_detail

/// A number (int or float) from `min` to `max`, both included.
struct InRange {
    double min, max;
    template <class T> std::string operator()(T v) const {
        const double x = static_cast<double>(v);
        if (x >= min && x <= max) return {};
        return "must be from " + field_checks_detail::Number(min) + " to " + field_checks_detail::Number(max) +
               ", not " + field_checks_detail::Number(x);
    }
    /// Both coordinates of a size or offset.
    std::string operator()(Vector2 v) const {
        std::string problem = (*this)(v.x);
        return problem.empty() ? (*this)(v.y) : problem;
    }
};

/// A number above 0 and at most `max`.
struct AboveZero {
    double max;
    template <class T> std::string operator()(T v) const {
        const double x = static_cast<double>(v);
        if (x > 0 && x <= max) return {};
        return "must be above 0 and at most " + field_checks_detail::Number(max) + ", not " +
               field_checks_detail::Number(x);
    }
    std::string operator()(Vector2 v) const {
        std::string problem = (*this)(v.x);
        return problem.empty() ? (*this)(v.y) : problem;
    }
};

}  // namespace bs
