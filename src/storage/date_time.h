#pragma once
// A calendar date and time of day, without a time zone (local time as the clock showed it).
// Stored in one fixed, culture-free text form; also reads the general forms that culture-bound
// writers produced ("3/5/2024 2:07:09 PM", "03/05/2024 14:07:09", "05.03.2024 14:07:09").
#include <compare>
#include <optional>
#include <string>

struct DateTime {
  int Year = 1;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;

  // The local date and time now.
  static DateTime Now();

  bool IsValid() const;
  // "2024-03-05T14:07:09.250": always this form, whatever the machine's language.
  std::string ToStoredString() const;
  // The stored form (with or without fraction, 'T' or a space), or a general form: slashes
  // month first (day first when the first number cannot be a month, year first with four
  // digits), dots day first; seconds optional; AM/PM for a 12-hour clock. Nothing when invalid.
  static std::optional<DateTime> Parse(const std::string& text);

  auto operator<=>(const DateTime&) const = default;
};
