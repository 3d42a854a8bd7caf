/*
 * Draws both kinds of random number from one seeded generator, so the order of calls decides the
 * values, and passes reports on to ErrorReport.
 */
#include "rules/RulesServices.h"

#include <string>

#include "foundation/logging/CLog.h"
#include "foundation/logging/ErrorReport.h"

namespace tavor {

float RulesServices::UniformFloat(float min, float max) {
    // Written as a negation so that a NaN bound also returns here without a draw.
    if (!(min < max)) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(_platformRandom);
}

std::int32_t RulesServices::UniformInt(std::int32_t min, std::int32_t max) {
    if (min >= max) return max;
    std::uniform_int_distribution<std::int32_t> d(min, max - 1);
    return d(_platformRandom);
}

void RulesServices::SendReportWithMessage(std::int32_t code, std::string_view message, bool enableLogging) {
    if (enableLogging) CLog::ERR(std::string(message));
    ErrorReport::Send(code, message);
}

}  // namespace tavor
