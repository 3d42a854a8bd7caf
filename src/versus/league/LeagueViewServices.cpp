/*
 * Looks up a league view's text, with the key itself as fallback.
 */
#include "versus/league/LeagueViewServices.h"

namespace tavor {

std::string LeagueText(const LeagueViewServices* services, MS_FILE_TYPE file, const char* key) {
    return services ? services->texts.Text(file, key) : std::string(key);
}

}  // namespace tavor
