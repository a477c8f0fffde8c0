// Test support: the machine's time zone (TZ) for a scope, the one before
// restored at its end; local times of the C library and of Qt follow it.
//
//   {
//       const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
//       ...                                                  // QDateTime::currentDateTime() at -03:00
//   }                                                        // the zone it had before
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vnftest {

class TimeZone {
public:
    explicit TimeZone(const char *zona)
    {
        if (const char *tz = std::getenv("TZ"))
            anterior_ = tz;
        setenv("TZ", zona, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (anterior_)
            setenv("TZ", anterior_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone &) = delete;
    TimeZone &operator=(const TimeZone &) = delete;

private:
    std::optional<std::string> anterior_;
};

} // namespace vnftest
