#pragma once
// The avatar of a platform account and the address of its picture.
//
// Threading: none (a plain value).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavor::kestra {

class Avvo {
public:
    enum class AvvoFormat : std::int32_t { PNG = 0, TGA = 1 };
    enum class AvvoType : std::int32_t {
        FACE_96 = 0,
        FACE_128 = 1,
        FACE_270 = 2,
        FACE_512 = 3,
        FACE_ONLY_96 = 4,
        FACE_ONLY_128 = 5,
        FACE_ONLY_270 = 6,
        FACE_ONLY_512 = 7,
        ALL_BODY_96 = 8,
        ALL_BODY_270 = 9,
    };
    enum class AvvoExpression : std::int32_t {
        NORMAL = 0,
        SMILE = 1,
        ANGER = 2,
        SORROW = 3,
        SURPRISE = 4,
        BLINK = 5,
        NORMAL_OPEN_MOUTH = 6,
        SMILE_OPEN_MOUTH = 7,
        ANGER_OPEN_MOUTH = 8,
        SURPRISE_OPEN_MOUTH = 9,
        SORROW_OPEN_MOUTH = 10,
        BLINK_OPEN_MOUTH = 11,
        WINK_LEFT = 12,
        WINK_RIGHT = 13,
        WINK_LEFT_OPEN_MOUTH = 14,
        WINK_RIGHT_OPEN_MOUTH = 15,
        LIKE_WINK_LEFT = 16,
        LIKE_WINK_RIGHT = 17,
        FRUSTRATED = 18,
    };
    enum class AvvoColor : std::int32_t {
        DEFAULT = 0,
        RED = 1,
        ORANGE = 2,
        YELLOW = 3,
        YELLOWGREEN = 4,
        GREEN = 5,
        BLUE = 6,
        SKYBLUE = 7,
        PINK = 8,
        PURPLE = 9,
        BROWN = 10,
        WHITE = 11,
        BLACK = 12,
    };
    struct Color {
        float r = 1, g = 1, b = 1, a = 0;
        friend bool operator==(const Color&, const Color&) = default;
    };

    // The template is cut before its first "?" and loses every "{", so its
    // placeholders end in "}" only. A favourite colour that names no colour
    // (or none given) is DEFAULT.
    Avvo(const std::string& urlTemplate, std::optional<std::string> avvoId, std::vector<std::uint8_t> coreData,
         std::vector<std::uint8_t> storeData, std::optional<std::string> imageOrigin, std::optional<std::string> etag,
         const std::optional<std::string>& favoriteColor);

    std::string UrlTemplate;
    std::optional<std::string> AvvoId;
    std::vector<std::uint8_t> CoreData;
    std::vector<std::uint8_t> StoreData;
    AvvoColor FavoriteColor = AvvoColor::DEFAULT;
    std::optional<std::string> ImageOrigin;
    std::optional<std::string> Etag;
    AvvoFormat Format = AvvoFormat::PNG;
    AvvoType Type = AvvoType::FACE_96;
    AvvoExpression Expression = AvvoExpression::NORMAL;
    Color BgColor;
    AvvoColor ClothesColor = AvvoColor::DEFAULT;
    std::int32_t CameraXRotate = 0, CameraYRotate = 0, CameraZRotate = 0;
    std::int32_t CharacterXRotate = 0, CharacterYRotate = 0, CharacterZRotate = 0;

    // The picture's address with the render settings above; none without an
    // image origin or an etag.
    std::optional<std::string> GetImageUrl() const;

    friend bool operator==(const Avvo&, const Avvo&) = default;
};

const char* AvvoColorName(Avvo::AvvoColor color);
const char* AvvoExpressionName(Avvo::AvvoExpression expression);

}  // namespace tavor::kestra
