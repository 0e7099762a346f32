#pragma once
// A length of time, set from milliseconds or seconds. Kept in whole microseconds so that spans
// built from the same milliseconds compare equal; converted to float seconds where counting starts.
#include <cmath>
#include <compare>
#include <cstdint>

class TimeSpan {
 public:
  constexpr TimeSpan() = default;

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static TimeSpan FromMilliseconds(double milliseconds) { return TimeSpan(std::llround(milliseconds * 1000.0)); }
  static TimeSpan FromSeconds(double seconds) { return TimeSpan(std::llround(seconds * 1e6)); }

  constexpr double TotalSeconds() const { return static_cast<double>(_microseconds) / 1e6; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(_microseconds) / 1000.0; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_microseconds + o._microseconds); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_microseconds - o._microseconds); }
  constexpr TimeSpan operator-() const { return TimeSpan(-_microseconds); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(int64_t microseconds) : _microseconds(microseconds) {}
  int64_t _microseconds = 0;
};
