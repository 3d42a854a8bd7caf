/*
 * Turns numeric SDK error codes into readable names for log output. There is one Name overload per
 * enum; each is a plain switch that yields a view of a string literal, or an empty view when the
 * number is not in its table. DescribeErrorCode feeds one number through four of these overloads
 * and builds its text from the names that come back non-empty. The empty view is therefore the
 * signal that ties the two halves together. Nothing here keeps state, so calls may come from
 * different threads without locking.
 */
#include "sdk/ylem/YlemErrorCodes.h"

namespace Ylem {

// Looks the code up by its value, so a number cast to the enum works as well as a real member:
// -528 gives "AuthenticationProviderAccessTokenExpiredError", while -530 lies in a gap between
// members and gives an empty view. The returned view points at a string literal, which lives as
// long as the program, so callers may keep it without copying.
std::string_view Name(IdentityError code) {
    switch (code) {
        case IdentityError::AuthInvalidRequestParameterError:
            return "AuthInvalidRequestParameterError";
        case IdentityError::AuthServerInternalError:
            return "AuthServerInternalError";
        // Three expiry codes differ only in their prefix: -528 for the provider's token, -531 for
        // the authentication token and -546 for the authorization token. The full member name is
        // returned so that a log line keeps them apart.
        case IdentityError::AuthenticationProviderAccessTokenExpiredError:
            return "AuthenticationProviderAccessTokenExpiredError";
        case IdentityError::AuthenticationProviderInvalidAccessTokenError:
            return "AuthenticationProviderInvalidAccessTokenError";
        case IdentityError::AuthenticationAccessTokenExpiredError:
            return "AuthenticationAccessTokenExpiredError";
        case IdentityError::AuthenticationProviderChangeFailedError:
            return "AuthenticationProviderChangeFailedError";
        case IdentityError::AuthenticationProviderTokenNotRefreshable:
            return "AuthenticationProviderTokenNotRefreshable";
        case IdentityError::AuthorizationAccessTokenPurgedError:
            return "AuthorizationAccessTokenPurgedError";
        case IdentityError::AuthorizationInvalidAccessTokenError:
            return "AuthorizationInvalidAccessTokenError";
        case IdentityError::AuthorizationAccessTokenExpiredError:
            return "AuthorizationAccessTokenExpiredError";
        // This number, -4080, is shared with GraphError and ApiError, so the name alone does not
        // tell which table it came from; DescribeErrorCode adds the table name for that reason.
        case IdentityError::UnknownError:
            return "UnknownError";
    }
    // Reached for a number that matches no case. There is no default label, so a compiler with
    // switch warnings enabled can point out a member that was added to the enum but not here.
    // Without this return, an unlisted number would run off the end of the function, which is
    // undefined behaviour.
    return {};
}

// The Event members have their own names beside similar plain ones, and the prefix has to stay in
// the text: -1024 is "InvalidParameterError" but -1056 is "EventInvalidParameterError", and -1040
// is "InternalServerError" but -1072 is "EventInternalServerError".
std::string_view Name(GraphError code) {
    switch (code) {
        case GraphError::InvalidParameterError:
            return "InvalidParameterError";
        case GraphError::ExpiredAccessTokenError:
            return "ExpiredAccessTokenError";
        case GraphError::InternalServerError:
            return "InternalServerError";
        case GraphError::NoDataError:
            return "NoDataError";
        case GraphError::EventInvalidParameterError:
            return "EventInvalidParameterError";
        case GraphError::EventInvalidAccountError:
            return "EventInvalidAccountError";
        case GraphError::EventInternalServerError:
            return "EventInternalServerError";
        case GraphError::EventInvalidServiceError:
            return "EventInvalidServiceError";
        case GraphError::EventUnsupportedServiceProviderError:
            return "EventUnsupportedServiceProviderError";
        case GraphError::EventUnsupportedEventProcedureError:
            return "EventUnsupportedEventProcedureError";
        case GraphError::EventNotCompletedError:
            return "EventNotCompletedError";
        case GraphError::UnknownError:
            return "UnknownError";
    }
    // Gaps inside the block end here too: -1025 sits between two listed members and yields an
    // empty view.
    return {};
}

// The strings repeat the member spelling exactly, including the mix of camel case and upper case,
// so a logged name can be searched for in the enum.
std::string_view Name(ApiError code) {
    switch (code) {
        case ApiError::BadRequestError:
            return "BadRequestError";
        case ApiError::ServerInternalError:
            return "ServerInternalError";
        case ApiError::NetworkError:
            return "NetworkError";
        case ApiError::InvalidMessageError:
            return "InvalidMessageError";
        case ApiError::AccessTokenExpiredError:
            return "AccessTokenExpiredError";
        case ApiError::InvalidAccessTokenError:
            return "InvalidAccessTokenError";
        case ApiError::HTTP_ACCESS_DENIED:
            return "HTTP_ACCESS_DENIED";
        case ApiError::HTTP_RESOURCE_NOT_FOUND:
            return "HTTP_RESOURCE_NOT_FOUND";
        case ApiError::HTTP_SLOW_DOWN:
            return "HTTP_SLOW_DOWN";
        case ApiError::HTTP_THROTTLING:
            return "HTTP_THROTTLING";
        case ApiError::HTTP_SERVICE_UNAVAILABLE:
            return "HTTP_SERVICE_UNAVAILABLE";
        // This is the SDK's own number, -3877, not the HTTP status 408, which HttpResponseCode
        // names "REQUEST_TIMEOUT".
        case ApiError::HTTP_REQUEST_TIMEOUT:
            return "HTTP_REQUEST_TIMEOUT";
        case ApiError::NETWORK_CONNECTION:
            return "NETWORK_CONNECTION";
        case ApiError::UnknownError:
            return "UnknownError";
    }
    return {};
}

// The general failure in this table is "Unknown" at -4096, not "UnknownError" at -4080. Passing
// -4080 here gives an empty view, which is why DescribeErrorCode lists three tables for that
// number and not four.
std::string_view Name(ZinnetAuthError code) {
    switch (code) {
        case ZinnetAuthError::Unknown:
            return "Unknown";
        case ZinnetAuthError::LoginError:
            return "LoginError";
        case ZinnetAuthError::MissingConfiguration:
            return "MissingConfiguration";
        case ZinnetAuthError::AuthenticationCanceled:
            return "AuthenticationCanceled";
        case ZinnetAuthError::MissingAccessToken:
            return "MissingAccessToken";
        case ZinnetAuthError::InvalidTokenType:
            return "InvalidTokenType";
        case ZinnetAuthError::MissingRequiredField:
            return "MissingRequiredField";
        case ZinnetAuthError::InvalidValueType:
            return "InvalidValueType";
    }
    return {};
}

// Covers HTTP statuses along with values that are not standard ones, such as -1 when no request
// was made and 598 or 599 for network timeouts. Statuses missing from the enum give an empty view:
// 204 gives "NO_CONTENT", but 421 gives nothing. DescribeErrorCode does not consult this table, so
// a caller with an HTTP status has to call this overload directly.
std::string_view Name(HttpResponseCode code) {
    switch (code) {
        case HttpResponseCode::REQUEST_NOT_MADE:
            return "REQUEST_NOT_MADE";
        case HttpResponseCode::CONTINUE:
            return "CONTINUE";
        case HttpResponseCode::SWITCHING_PROTOCOLS:
            return "SWITCHING_PROTOCOLS";
        case HttpResponseCode::PROCESSING:
            return "PROCESSING";
        case HttpResponseCode::OK:
            return "OK";
        case HttpResponseCode::CREATED:
            return "CREATED";
        case HttpResponseCode::ACCEPTED:
            return "ACCEPTED";
        case HttpResponseCode::NON_AUTHORITATIVE_INFORMATION:
            return "NON_AUTHORITATIVE_INFORMATION";
        case HttpResponseCode::NO_CONTENT:
            return "NO_CONTENT";
        case HttpResponseCode::RESET_CONTENT:
            return "RESET_CONTENT";
        case HttpResponseCode::PARTIAL_CONTENT:
            return "PARTIAL_CONTENT";
        case HttpResponseCode::MULTI_STATUS:
            return "MULTI_STATUS";
        case HttpResponseCode::ALREADY_REPORTED:
            return "ALREADY_REPORTED";
        case HttpResponseCode::IM_USED:
            return "IM_USED";
        case HttpResponseCode::MULTIPLE_CHOICES:
            return "MULTIPLE_CHOICES";
        case HttpResponseCode::MOVED_PERMANENTLY:
            return "MOVED_PERMANENTLY";
        case HttpResponseCode::FOUND:
            return "FOUND";
        case HttpResponseCode::SEE_OTHER:
            return "SEE_OTHER";
        case HttpResponseCode::NOT_MODIFIED:
            return "NOT_MODIFIED";
        case HttpResponseCode::USE_PROXY:
            return "USE_PROXY";
        case HttpResponseCode::SWITCH_PROXY:
            return "SWITCH_PROXY";
        case HttpResponseCode::TEMPORARY_REDIRECT:
            return "TEMPORARY_REDIRECT";
        case HttpResponseCode::PERMANENT_REDIRECT:
            return "PERMANENT_REDIRECT";
        case HttpResponseCode::BAD_REQUEST:
            return "BAD_REQUEST";
        case HttpResponseCode::UNAUTHORIZED:
            return "UNAUTHORIZED";
        case HttpResponseCode::PAYMENT_REQUIRED:
            return "PAYMENT_REQUIRED";
        case HttpResponseCode::FORBIDDEN:
            return "FORBIDDEN";
        case HttpResponseCode::NOT_FOUND:
            return "NOT_FOUND";
        case HttpResponseCode::METHOD_NOT_ALLOWED:
            return "METHOD_NOT_ALLOWED";
        case HttpResponseCode::NOT_ACCEPTABLE:
            return "NOT_ACCEPTABLE";
        case HttpResponseCode::PROXY_AUTHENTICATION_REQUIRED:
            return "PROXY_AUTHENTICATION_REQUIRED";
        case HttpResponseCode::REQUEST_TIMEOUT:
            return "REQUEST_TIMEOUT";
        case HttpResponseCode::CONFLICT:
            return "CONFLICT";
        case HttpResponseCode::GONE:
            return "GONE";
        case HttpResponseCode::LENGTH_REQUIRED:
            return "LENGTH_REQUIRED";
        case HttpResponseCode::PRECONDITION_FAILED:
            return "PRECONDITION_FAILED";
        case HttpResponseCode::REQUEST_ENTITY_TOO_LARGE:
            return "REQUEST_ENTITY_TOO_LARGE";
        case HttpResponseCode::REQUEST_URI_TOO_LONG:
            return "REQUEST_URI_TOO_LONG";
        case HttpResponseCode::UNSUPPORTED_MEDIA_TYPE:
            return "UNSUPPORTED_MEDIA_TYPE";
        case HttpResponseCode::REQUESTED_RANGE_NOT_SATISFIABLE:
            return "REQUESTED_RANGE_NOT_SATISFIABLE";
        case HttpResponseCode::EXPECTATION_FAILED:
            return "EXPECTATION_FAILED";
        case HttpResponseCode::IM_A_TEAPOT:
            return "IM_A_TEAPOT";
        case HttpResponseCode::AUTHENTICATION_TIMEOUT:
            return "AUTHENTICATION_TIMEOUT";
        case HttpResponseCode::METHOD_FAILURE:
            return "METHOD_FAILURE";
        case HttpResponseCode::UNPROC_ENTITY:
            return "UNPROC_ENTITY";
        case HttpResponseCode::LOCKED:
            return "LOCKED";
        case HttpResponseCode::FAILED_DEPENDENCY:
            return "FAILED_DEPENDENCY";
        case HttpResponseCode::UPGRADE_REQUIRED:
            return "UPGRADE_REQUIRED";
        case HttpResponseCode::PRECONDITION_REQUIRED:
            return "PRECONDITION_REQUIRED";
        case HttpResponseCode::TOO_MANY_REQUESTS:
            return "TOO_MANY_REQUESTS";
        // Two members have close names: this one is 431, while REQUEST_HEADER_TOO_LARGE further
        // down is 494. Keep the strings distinct, or logs would merge the two statuses.
        case HttpResponseCode::REQUEST_HEADER_FIELDS_TOO_LARGE:
            return "REQUEST_HEADER_FIELDS_TOO_LARGE";
        case HttpResponseCode::LOGIN_TIMEOUT:
            return "LOGIN_TIMEOUT";
        case HttpResponseCode::NO_RESPONSE:
            return "NO_RESPONSE";
        case HttpResponseCode::RETRY_WITH:
            return "RETRY_WITH";
        case HttpResponseCode::BLOCKED:
            return "BLOCKED";
        case HttpResponseCode::REDIRECT:
            return "REDIRECT";
        case HttpResponseCode::REQUEST_HEADER_TOO_LARGE:
            return "REQUEST_HEADER_TOO_LARGE";
        case HttpResponseCode::CERT_ERROR:
            return "CERT_ERROR";
        case HttpResponseCode::NO_CERT:
            return "NO_CERT";
        case HttpResponseCode::HTTP_TO_HTTPS:
            return "HTTP_TO_HTTPS";
        case HttpResponseCode::CLIENT_CLOSED_TO_REQUEST:
            return "CLIENT_CLOSED_TO_REQUEST";
        case HttpResponseCode::INTERNAL_SERVER_ERROR:
            return "INTERNAL_SERVER_ERROR";
        case HttpResponseCode::NOT_IMPLEMENTED:
            return "NOT_IMPLEMENTED";
        case HttpResponseCode::BAD_GATEWAY:
            return "BAD_GATEWAY";
        case HttpResponseCode::SERVICE_UNAVAILABLE:
            return "SERVICE_UNAVAILABLE";
        case HttpResponseCode::GATEWAY_TIMEOUT:
            return "GATEWAY_TIMEOUT";
        case HttpResponseCode::HTTP_VERSION_NOT_SUPPORTED:
            return "HTTP_VERSION_NOT_SUPPORTED";
        case HttpResponseCode::VARIANT_ALSO_NEGOTIATES:
            return "VARIANT_ALSO_NEGOTIATES";
        case HttpResponseCode::INSUFFICIENT_STORAGE:
            return "INSUFFICIENT_STORAGE";
        case HttpResponseCode::LOOP_DETECTED:
            return "LOOP_DETECTED";
        case HttpResponseCode::BANDWIDTH_LIMIT_EXCEEDED:
            return "BANDWIDTH_LIMIT_EXCEEDED";
        case HttpResponseCode::NOT_EXTENDED:
            return "NOT_EXTENDED";
        case HttpResponseCode::NETWORK_AUTHENTICATION_REQUIRED:
            return "NETWORK_AUTHENTICATION_REQUIRED";
        case HttpResponseCode::NETWORK_READ_TIMEOUT:
            return "NETWORK_READ_TIMEOUT";
        case HttpResponseCode::NETWORK_CONNECT_TIMEOUT:
            return "NETWORK_CONNECT_TIMEOUT";
    }
    return {};
}

// Tries the number against the four service tables in a fixed order and collects every match,
// since one number can belong to several. For example, -1041 gives "GraphError.NoDataError", -4096
// gives "ZinnetAuthError.Unknown", and -4080 gives
// "IdentityError.UnknownError/GraphError.UnknownError/ApiError.UnknownError". An HTTP status such
// as 404 is in none of the four and comes back as "404".
std::string DescribeErrorCode(std::int32_t code) {
    std::string text;
    // Captures text by reference, so each call appends to the same result.
    auto add = [&](const char* table, std::string_view name) {
        // An empty name means the table lacks the code; leaving before anything is appended keeps
        // bare table names and stray slashes out of the result.
        if (name.empty()) return;
        // The separator goes in front of each entry but the first, so a single match carries no
        // slash.
        if (!text.empty()) text += "/";
        text += table;
        text += ".";
        text += name;
    };
    // The cast is well defined for every 32-bit number, listed or not, because the enum has a
    // fixed underlying type. It also selects the overload: a scoped enum does not convert from an
    // integer by itself. The order of these four calls is the order of names in the log text.
    add("IdentityError", Name(static_cast<IdentityError>(code)));
    add("GraphError", Name(static_cast<GraphError>(code)));
    add("ApiError", Name(static_cast<ApiError>(code)));
    add("ZinnetAuthError", Name(static_cast<ZinnetAuthError>(code)));
    // Text is still empty when no table matched, so the plain number is returned and the result is
    // not blank: -530 becomes "-530" and 0 becomes "0".
    return text.empty() ? std::to_string(code) : text;
}

}  // namespace Ylem
