// The simulated host's clock, calendar and timers, and its environment's random numbers and
// local time texts.
#include "sim/sim_host.h"

#include <algorithm>
#include <random>

#include "sim/host_call.h"

namespace fl::sim {

namespace {

// A calendar number of two digits at least ("07").
std::string two_digits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

// ---- driving the clock --------------------------------------------------------------------------

void SimHost::fire_timer(std::string_view callback, std::int64_t id) {
  // The check comes first so that no text is built when nothing is recorded.
  if (transcript_.recording())
    transcript_.add("timer", std::string(callback) + "(" + std::to_string(id) + ")");
  call_layer(callback, {id});
}

// Moves the clock forward and fires the timers that fall due on the way, in order of time. With
// one 300 ms timer set at 0, an advance of 1000 fires it at 300, 600 and 900 and leaves the clock
// at 1000.
void SimHost::advance_ms(std::int64_t ms) {
  if (ms < 0) throw SimError("the clock does not go back");
  const std::int64_t target = now_ms_ + ms;
  while (true) {
    // The whole map is searched again in each round, since the last callback may have set or
    // killed timers. Of two due at the same moment, the one set earlier goes first.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due_ms > target) continue;
      if (next == timers_.end() || it->second.due_ms < next->second.due_ms ||
          (it->second.due_ms == next->second.due_ms && it->second.order < next->second.order))
        next = it;
    }
    if (next == timers_.end()) break;
    // The callback sees its own due time as the present; the max keeps the clock from stepping
    // back for a timer already overdue.
    now_ms_ = std::max(now_ms_, next->second.due_ms);
    // The next due time is set before the call, so a callback that restarts its timer has the last
    // word, and it counts from the old due time, so the period does not drift.
    next->second.due_ms += next->second.period_ms;
    const auto key = next->first;  // the callback may kill or restart its own timer
    if (quiet_timers_.count(key.first) != 0) {
      // Whatever else the callback does (a send, a trace, a failure) is still recorded.
      struct Restore {
        // The destructor puts the flag back even when the callback throws.
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
      } restore{record_calls_, record_calls_};
      record_calls_ = false;
      call_layer(key.first, {key.second});
    } else {
      fire_timer(key.first, key.second);
    }
  }
  now_ms_ = target;
}

void SimHost::set_time(std::int64_t seconds) {
  // start_time_ is the calendar time at which now_ms_ was 0: setting 1000 when 5000 ms have passed
  // stores 995. Timers are due by now_ms_, so a new calendar time neither fires nor delays them.
  start_time_ = seconds - now_ms_ / 1000;
  if (transcript_.recording()) {
    const host::DateStruct d = date_of(seconds);
    transcript_.add("clock", time_text(d));
  }
}

std::map<std::pair<std::string, std::int64_t>, std::int64_t> SimHost::timers() const {
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> out;
  for (const auto& [key, t] : timers_)
    out.emplace(key, t.period_ms);
  return out;
}

// ---- the environment: random numbers and local time texts ---------------------------------------

void SimHost::queue_random(std::initializer_list<std::int64_t> values) {
  random_queue_.insert(random_queue_.end(), values.begin(), values.end());
}

std::int64_t SimHost::RandomInt(std::int64_t a, std::int64_t b) {
  FL_HOST_CALL("env", a, b);
  // An empty range gives its lower end and leaves the queue untouched.
  if (b < a) return a;
  if (!random_queue_.empty()) {
    const std::int64_t v = random_queue_.front();
    random_queue_.erase(random_queue_.begin());
    // Queued values are used up in order and held within the asked range: 50 queued for 1 to 10
    // gives 10.
    return std::clamp(v, a, b);
  }
  return std::uniform_int_distribution<std::int64_t>(a, b)(random_);
}

bool SimHost::calendar_time(std::string_view call, std::int64_t time) {
  if (host::in_calendar(time)) return true;
  if (transcript_.recording())
    transcript_.add("error", std::string(call) + ": time " + std::to_string(time) + " lies outside the calendar");
  return false;
}

std::string SimHost::FormatLocalTime(std::int64_t seconds, std::string_view format) {
  FL_HOST_CALL("env", seconds, format);
  if (!calendar_time("FormatLocalTime", seconds)) return {};
  const host::DateStruct d = date_of(seconds);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' that ends the format has no letter to read after it and is copied as it is.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    switch (format[++i]) {
      case 'Y': out += std::to_string(d.year); break;
      case 'm': out += two_digits(d.month); break;
      case 'd': out += two_digits(d.day); break;
      case 'H': out += two_digits(d.hour); break;
      case 'M': out += two_digits(d.min); break;
      case 'S': out += two_digits(d.sec); break;
      case '%': out += '%'; break;
      // An unknown letter stays in the text together with its '%'.
      default: out += '%'; out += format[i];
    }
  }
  return out;
}

// ---- clock and timers ---------------------------------------------------------------------------

std::int64_t SimHost::GetCurrentVTime() {
  FL_HOST_CALL("clock");
  return now();
}

bool SimHost::IsSameDay(std::int64_t t1, std::int64_t t2) {
  FL_HOST_CALL("clock", t1, t2);
  return day_of(t1) == day_of(t2);
}

std::int64_t SimHost::GetDays(std::int64_t earlier, std::int64_t later) {
  FL_HOST_CALL("clock", earlier, later);
  // Counts calendar days, not spans of 24 hours: from 23:59 to 00:01 of the next day is 1. The
  // result is negative when `later` comes first.
  return day_of(later) - day_of(earlier);
}

bool SimHost::IsToday(std::int64_t t) {
  FL_HOST_CALL("clock", t);
  return day_of(t) == day_of(now());
}

void SimHost::set_weekday(std::optional<int> weekday) {
  weekday_ = weekday;
  if (transcript_.recording())
    transcript_.add("clock", weekday ? "weekday " + std::to_string(*weekday) : "weekday from the calendar");
}

int SimHost::GetWeekDay() {
  FL_HOST_CALL("clock");
  // A weekday that was set wins over the calendar here only; the dates stay as they are.
  if (weekday_) return *weekday_;
  const std::int64_t days = day_of(now());
  // Sunday is 0, so day 0 gives 11 % 7 = 4. The remainder of a day before 1970 may be as low as
  // -6, and adding 11 keeps the sum positive: day -1 gives 10 % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

host::DateStruct SimHost::GetDateStruct() {
  FL_HOST_CALL("clock");
  return date_of(now());
}

host::TimeStruct SimHost::GetTimeStruct(std::int64_t seconds) {
  FL_HOST_CALL("XDate", seconds);
  if (!calendar_time("GetTimeStruct", seconds)) return {};
  return date_of(seconds);
}

std::string SimHost::GetTimeString(const host::TimeStruct& t) {
  FL_HOST_CALL("clock", t.year, t.month, t.day, t.hour, t.min, t.sec);
  return time_text(t);
}

std::string SimHost::time_text(const host::TimeStruct& t) {
  return std::to_string(t.year) + "-" + two_digits(t.month) + "-" + two_digits(t.day) + " " +
         two_digits(t.hour) + ":" + two_digits(t.min) + ":" + two_digits(t.sec);
}

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. The adjustment makes the division round down for negative
  // years, so yoe stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 1 March of year 0 to 1970-01-01. That date has era 4, yoe
  // 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Taking the leap days out of doe leaves years of 365 days: 135080 - 92 + 3 - 0 = 134991, which
  // gives year 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month number from March as 0: doy 306 gives 1532 / 153 = 10, which is January.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}
}  // namespace

host::DateStruct SimHost::date_of(std::int64_t time) const noexcept {
  // Held within the calendar, so the arithmetic below never overflows (the callers that take a
  // time from the layer report one outside it first).
  time = std::clamp(time, host::kCalendarFirst - 2 * 86400, host::kCalendarLast + 2 * 86400);
  const std::int64_t days = day_of(time);
  // Seconds since local midnight; the zone offset is added here because day_of counts local days.
  const std::int64_t secs = time + zone_offset_s_ - days * 86400;
  host::DateStruct d;
  civil_from_days(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(secs / 3600);
  d.min = static_cast<int>(secs / 60 % 60);
  d.sec = static_cast<int>(secs % 60);
  return d;
}

// The reverse of date_of. Month and day are clamped, so month 13 becomes 12, while hours, minutes
// and seconds carry over: hour 25 is 01:00 on the next day.
std::int64_t SimHost::seconds_of(const host::DateStruct& d) const noexcept {
  const unsigned month = static_cast<unsigned>(std::clamp(d.month, 1, 12));
  const unsigned day = static_cast<unsigned>(std::clamp(d.day, 1, 31));
  return days_from_civil(d.year, month, day) * 86400 + std::int64_t{d.hour} * 3600 +
         std::int64_t{d.min} * 60 + d.sec - zone_offset_s_;
}

std::int64_t SimHost::GetTimeFromSTime(const host::DateStruct& d) {
  FL_HOST_CALL("clock", d.year, d.month, d.day, d.hour, d.min, d.sec);
  return seconds_of(d);
}

void SimHost::setTimer(std::string_view callback, std::int64_t id, std::int64_t milliseconds) {
  FL_HOST_CALL("timer", callback, id, milliseconds);
  // A period below one millisecond would fire without end within one advance.
  const std::int64_t period = std::max<std::int64_t>(milliseconds, 1);
  // Callback and id together name a timer, so setting the same pair again replaces it. It first
  // fires one full period from now, and its new order number puts it behind others due at the same
  // moment.
  timers_[{std::string(callback), id}] = Timer{period, now_ms_ + period, timer_order_++};
}

void SimHost::killTimer(std::string_view callback, std::int64_t id) {
  FL_HOST_CALL("timer", callback, id);
  // Killing a timer that is not there does nothing.
  auto it = timers_.find(std::pair<std::string_view, std::int64_t>(callback, id));
  if (it != timers_.end()) timers_.erase(it);
}

}  // namespace fl::sim
