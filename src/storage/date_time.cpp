/*
 * Reads the local clock, checks calendar dates and converts them to and from text. Parse walks the
 * text once with a Scanner that only moves forward: three numbers around one repeated separator,
 * then an optional time handed to ParseTime. Digit counts decide where the year stands, and the
 * first misfit ends the parse with nothing. Most ranges are left to IsValid at the very end.
 */
#include "storage/date_time.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table, so it must already be 1 to 12; IsValid checks that first.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// A tiny scanner over the text: numbers with their digit count, single separators, words.
class Scanner {
 public:
  // Keeps a reference, not a copy, so the text must outlive the scanner.
  explicit Scanner(const std::string& s) : _s(s) {}
  bool AtEnd() const { return _i >= _s.size(); }
  void SkipSpaces() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(_s[_i]))) ++_i;
  }
  bool Number(int& value, int& digits) {
    value = 0;
    digits = 0;
    // Nine digits at most, so the value stays within 999999999 and cannot overflow a 32-bit int. A
    // tenth digit is left unread.
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(_s[_i])) && digits < 9) {
      value = value * 10 + (_s[_i] - '0');
      ++digits;
      ++_i;
    }
    return digits > 0;
  }
  bool Char(char c) {
    if (AtEnd() || _s[_i] != c) return false;
    ++_i;
    return true;
  }
  char Peek() const { return AtEnd() ? '\0' : _s[_i]; }
  std::string Word() {
    std::string w;
    while (!AtEnd() && (std::isalpha(static_cast<unsigned char>(_s[_i])) || _s[_i] == '.')) {
      // Dots are dropped and letters raised, so "p.m." reads as "PM".
      if (_s[_i] != '.') w.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(_s[_i]))));
      ++_i;
    }
    return w;
  }

 private:
  const std::string& _s;
  size_t _i = 0;
};

// "HH:mm[:ss[.fff]]" and an optional AM/PM; true when the rest of the text is consumed.
bool ParseTime(Scanner& sc, DateTime& dt) {
  int v, d;
  if (!sc.Number(v, d) || d > 2) return false;
  dt.Hour = v;
  if (!sc.Char(':') || !sc.Number(v, d) || d != 2) return false;
  dt.Minute = v;
  if (sc.Char(':')) {
    if (!sc.Number(v, d) || d != 2) return false;
    dt.Second = v;
    if (sc.Char('.') || sc.Char(',')) {
      if (!sc.Number(v, d)) return false;
      // Scales the fraction to exactly three digits, cutting without rounding: "25" becomes 250
      // and "1234567" becomes 123.
      while (d > 3) {
        v /= 10;
        --d;
      }
      while (d < 3) {
        v *= 10;
        ++d;
      }
      dt.Millisecond = v;
    }
  }
  sc.SkipSpaces();
  if (sc.AtEnd()) return true;
  const std::string w = sc.Word();
  sc.SkipSpaces();
  // A word after the time needs a 12-hour clock hour, so "14:07 PM" is refused.
  if (!sc.AtEnd() || dt.Hour < 1 || dt.Hour > 12) return false;
  if (w == "AM") {
    // 12 AM is hour 0 and 12 PM stays 12, while 2 PM becomes 14.
    if (dt.Hour == 12) dt.Hour = 0;
  } else if (w == "PM") {
    if (dt.Hour != 12) dt.Hour += 12;
  } else {
    return false;
  }
  return true;
}

}  // namespace

DateTime DateTime::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The C library counts years from 1900 and months from 0.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms)};
}

bool DateTime::IsValid() const {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return false;
  if (Day < 1 || Day > DaysInMonth(Year, Month)) return false;
  return Hour >= 0 && Hour < 24 && Minute >= 0 && Minute < 60 && Second >= 0 && Second < 60 && Millisecond >= 0 &&
         Millisecond < 1000;
}

std::string DateTime::ToStoredString() const {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", Year, Month, Day, Hour, Minute, Second,
                Millisecond);
  return buffer;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
  Scanner sc(text);
  sc.SkipSpaces();
  int a, da, b, db, c, dc;
  if (!sc.Number(a, da)) return std::nullopt;
  const char sep = sc.Peek();
  if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
  // The same separator is required again between the second and third numbers, so "03/05-2024" is
  // refused.
  sc.Char(sep);
  if (!sc.Number(b, db) || !sc.Char(sep) || !sc.Number(c, dc)) return std::nullopt;

  DateTime dt;
  if (da == 4) {  // year first: the stored form, or "2024/03/05"
    if (db > 2 || dc > 2) return std::nullopt;
    dt.Year = a;
    dt.Month = b;
    dt.Day = c;
  } else {
    if (dc != 4 || da > 2 || db > 2) return std::nullopt;
    dt.Year = c;
    // "03/05/2024" is March 5, but "25/12/2024" is December 25 because 25 cannot be a month.
    // "13/13/2024" stays month first and fails in IsValid. Dots and dashes are read day first.
    if (sep == '/' && !(a > 12 && b <= 12)) {
      dt.Month = a;
      dt.Day = b;
    } else {
      dt.Day = a;
      dt.Month = b;
    }
  }
  if (!sc.AtEnd()) {
    if (sep == '-' && sc.Peek() == 'T') {
      sc.Char('T');
    } else if (!std::isspace(static_cast<unsigned char>(sc.Peek()))) {
      return std::nullopt;
    }
    sc.SkipSpaces();
    // Trailing spaces without a time are accepted and leave the time at midnight.
    if (!sc.AtEnd() && !ParseTime(sc, dt)) return std::nullopt;
  }
  if (!dt.IsValid()) return std::nullopt;
  return dt;
}
