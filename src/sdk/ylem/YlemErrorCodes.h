#pragma once
// The error codes of the social-graph SDK, one table per service that
// reports them (each a block of negative codes, sub-groups 16 apart), and
// the HTTP status of a failed call. `UnknownError` is -4080 in the first
// three tables alike. Codes outside every table pass through unchanged.
#include <cstdint>
#include <string>
#include <string_view>

namespace Ylem {

// The account service.
enum class IdentityError : std::int32_t {
    AuthInvalidRequestParameterError = -512,
    AuthServerInternalError = -515,
    AuthenticationProviderAccessTokenExpiredError = -528,
    AuthenticationProviderInvalidAccessTokenError = -529,
    AuthenticationAccessTokenExpiredError = -531,
    AuthenticationProviderChangeFailedError = -532,
    AuthenticationProviderTokenNotRefreshable = -533,
    AuthorizationAccessTokenPurgedError = -544,
    AuthorizationInvalidAccessTokenError = -545,
    AuthorizationAccessTokenExpiredError = -546,
    UnknownError = -4080,
};

// The social-graph service.
enum class GraphError : std::int32_t {
    InvalidParameterError = -1024,
    ExpiredAccessTokenError = -1026,
    InternalServerError = -1040,
    NoDataError = -1041,
    EventInvalidParameterError = -1056,
    EventInvalidAccountError = -1057,
    EventInternalServerError = -1072,
    EventInvalidServiceError = -1073,
    EventUnsupportedServiceProviderError = -1074,
    EventUnsupportedEventProcedureError = -1075,
    EventNotCompletedError = -1076,
    UnknownError = -4080,
};

// The transport of API calls.
enum class ApiError : std::int32_t {
    BadRequestError = -3840,
    ServerInternalError = -3841,
    NetworkError = -3842,
    InvalidMessageError = -3843,
    AccessTokenExpiredError = -3856,
    InvalidAccessTokenError = -3857,
    HTTP_ACCESS_DENIED = -3872,
    HTTP_RESOURCE_NOT_FOUND = -3873,
    HTTP_SLOW_DOWN = -3874,
    HTTP_THROTTLING = -3875,
    HTTP_SERVICE_UNAVAILABLE = -3876,
    HTTP_REQUEST_TIMEOUT = -3877,
    NETWORK_CONNECTION = -3888,
    UnknownError = -4080,
};

// The messenger login.
enum class ZinnetAuthError : std::int32_t {
    Unknown = -4096,
    LoginError = -4097,
    MissingConfiguration = -4098,
    AuthenticationCanceled = -4099,
    MissingAccessToken = -4100,
    InvalidTokenType = -4101,
    MissingRequiredField = -4102,
    InvalidValueType = -4103,
};

enum class HttpResponseCode : std::int32_t {
    REQUEST_NOT_MADE = -1,
    CONTINUE = 100,
    SWITCHING_PROTOCOLS = 101,
    PROCESSING = 102,
    OK = 200,
    CREATED = 201,
    ACCEPTED = 202,
    NON_AUTHORITATIVE_INFORMATION = 203,
    NO_CONTENT = 204,
    RESET_CONTENT = 205,
    PARTIAL_CONTENT = 206,
    MULTI_STATUS = 207,
    ALREADY_REPORTED = 208,
    IM_USED = 226,
    MULTIPLE_CHOICES = 300,
    MOVED_PERMANENTLY = 301,
    FOUND = 302,
    SEE_OTHER = 303,
    NOT_MODIFIED = 304,
    USE_PROXY = 305,
    SWITCH_PROXY = 306,
    TEMPORARY_REDIRECT = 307,
    PERMANENT_REDIRECT = 308,
    BAD_REQUEST = 400,
    UNAUTHORIZED = 401,
    PAYMENT_REQUIRED = 402,
    FORBIDDEN = 403,
    NOT_FOUND = 404,
    METHOD_NOT_ALLOWED = 405,
    NOT_ACCEPTABLE = 406,
    PROXY_AUTHENTICATION_REQUIRED = 407,
    REQUEST_TIMEOUT = 408,
    CONFLICT = 409,
    GONE = 410,
    LENGTH_REQUIRED = 411,
    PRECONDITION_FAILED = 412,
    REQUEST_ENTITY_TOO_LARGE = 413,
    REQUEST_URI_TOO_LONG = 414,
    UNSUPPORTED_MEDIA_TYPE = 415,
    REQUESTED_RANGE_NOT_SATISFIABLE = 416,
    EXPECTATION_FAILED = 417,
    IM_A_TEAPOT = 418,
    AUTHENTICATION_TIMEOUT = 419,
    METHOD_FAILURE = 420,
    UNPROC_ENTITY = 422,
    LOCKED = 423,
    FAILED_DEPENDENCY = 424,
    UPGRADE_REQUIRED = 426,
    PRECONDITION_REQUIRED = 428,
    TOO_MANY_REQUESTS = 429,
    REQUEST_HEADER_FIELDS_TOO_LARGE = 431,
    LOGIN_TIMEOUT = 440,
    NO_RESPONSE = 444,
    RETRY_WITH = 449,
    BLOCKED = 450,
    REDIRECT = 451,
    REQUEST_HEADER_TOO_LARGE = 494,
    CERT_ERROR = 495,
    NO_CERT = 496,
    HTTP_TO_HTTPS = 497,
    CLIENT_CLOSED_TO_REQUEST = 499,
    INTERNAL_SERVER_ERROR = 500,
    NOT_IMPLEMENTED = 501,
    BAD_GATEWAY = 502,
    SERVICE_UNAVAILABLE = 503,
    GATEWAY_TIMEOUT = 504,
    HTTP_VERSION_NOT_SUPPORTED = 505,
    VARIANT_ALSO_NEGOTIATES = 506,
    INSUFFICIENT_STORAGE = 507,
    LOOP_DETECTED = 508,
    BANDWIDTH_LIMIT_EXCEEDED = 509,
    NOT_EXTENDED = 510,
    NETWORK_AUTHENTICATION_REQUIRED = 511,
    NETWORK_READ_TIMEOUT = 598,
    NETWORK_CONNECT_TIMEOUT = 599,
};

// The member name, or empty text for a code the table lacks.
std::string_view Name(IdentityError code);
// The member name, or empty text for a code the table lacks.
std::string_view Name(GraphError code);
// The member name, or empty text for a code the table lacks.
std::string_view Name(ApiError code);
// The member name, or empty text for a code the table lacks.
std::string_view Name(ZinnetAuthError code);
// The member name, or empty text for a code the table lacks.
std::string_view Name(HttpResponseCode code);
// "Table.Name" of every table holding the code (joined by "/"), or the
// number itself: for logs of failed answers.
std::string DescribeErrorCode(std::int32_t code);

}  // namespace Ylem
