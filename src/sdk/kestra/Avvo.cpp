/*
 * Turns an avatar and its render settings into a picture address. The constructor prepares the
 * template once; GetImageUrl works on a copy of it, fills the placeholders and appends the query,
 * so settings can change between calls. The two name tables supply the query's colour and
 * expression words.
 */
#include "sdk/kestra/Avvo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AsciiCase.h"

namespace tavor::kestra {
namespace {

// Indexed by the AvvoColor value in both directions: AvvoColorName looks names up here and the
// constructor casts a matching index back. The order must follow the enum.
constexpr std::array<const char*, 13> kColorNames = {"DEFAULT", "RED",  "ORANGE", "YELLOW", "YELLOWGREEN",
                                                     "GREEN",   "BLUE", "SKYBLUE", "PINK",  "PURPLE",
                                                     "BROWN",   "WHITE", "BLACK"};
// Same order as AvvoExpression, where SORROW comes before SURPRISE but SURPRISE_OPEN_MOUTH before
// SORROW_OPEN_MOUTH.
constexpr std::array<const char*, 19> kExpressionNames = {
    "NORMAL",           "SMILE",          "ANGER",
    "SORROW",           "SURPRISE",       "BLINK",
    "NORMAL_OPEN_MOUTH", "SMILE_OPEN_MOUTH", "ANGER_OPEN_MOUTH",
    "SURPRISE_OPEN_MOUTH", "SORROW_OPEN_MOUTH", "BLINK_OPEN_MOUTH",
    "WINK_LEFT",        "WINK_RIGHT",     "WINK_LEFT_OPEN_MOUTH",
    "WINK_RIGHT_OPEN_MOUTH", "LIKE_WINK_LEFT", "LIKE_WINK_RIGHT",
    "FRUSTRATED"};

void ReplaceAll(std::string& text, std::string_view marker, std::string_view with) {
    if (marker.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the marker cannot
    // loop forever.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size())) {
        text.replace(at, marker.size(), with);
    }
}

unsigned Channel(float value) {
    // Rounding mode is to nearest, halves to even.
    const double scaled = std::nearbyint(static_cast<double>(value) * 255.0);
    // Written as a negated test so that NaN gives 0 too, before the cast to unsigned. 0.5 scales
    // to 127.5 and rounds to 128.
    if (!(scaled > 0)) return 0;
    return scaled > 255 ? 255u : static_cast<unsigned>(scaled);
}

struct TypeShape {
    const char* kind;
    int width;
};

TypeShape ShapeOf(Avvo::AvvoType type) {
    switch (type) {
        case Avvo::AvvoType::FACE_96: return {"face", 96};
        case Avvo::AvvoType::FACE_128: return {"face", 128};
        case Avvo::AvvoType::FACE_270: return {"face", 270};
        case Avvo::AvvoType::FACE_512: return {"face", 512};
        case Avvo::AvvoType::FACE_ONLY_96: return {"face_only", 96};
        case Avvo::AvvoType::FACE_ONLY_128: return {"face_only", 128};
        case Avvo::AvvoType::FACE_ONLY_270: return {"face_only", 270};
        case Avvo::AvvoType::FACE_ONLY_512: return {"face_only", 512};
        case Avvo::AvvoType::ALL_BODY_96: return {"all_body", 96};
        case Avvo::AvvoType::ALL_BODY_270: return {"all_body", 270};
    }
    // Reached only by a value outside the enumerators, which then renders as FACE_96.
    return {"face", 96};
}

}  // namespace

const char* AvvoColorName(Avvo::AvvoColor color) {
    const auto i = static_cast<std::size_t>(color);
    // A negative value becomes a huge index in the cast, so one comparison covers both ends.
    return i < kColorNames.size() ? kColorNames[i] : "DEFAULT";
}

const char* AvvoExpressionName(Avvo::AvvoExpression expression) {
    const auto i = static_cast<std::size_t>(expression);
    return i < kExpressionNames.size() ? kExpressionNames[i] : "NORMAL";
}

Avvo::Avvo(const std::string& urlTemplate, std::optional<std::string> avvoId, std::vector<std::uint8_t> coreData,
           std::vector<std::uint8_t> storeData, std::optional<std::string> imageOrigin, std::optional<std::string> etag,
           const std::optional<std::string>& favoriteColor)
    : AvvoId(std::move(avvoId)),
      CoreData(std::move(coreData)),
      StoreData(std::move(storeData)),
      ImageOrigin(std::move(imageOrigin)),
      Etag(std::move(etag)) {
    // With no "?", find gives npos and the whole template is kept.
    UrlTemplate = urlTemplate.substr(0, urlTemplate.find('?'));
    std::erase(UrlTemplate, '{');
    if (favoriteColor) {
        const std::string wanted = AsciiUpper(*favoriteColor);
        for (std::size_t i = 0; i < kColorNames.size(); ++i) {
            if (wanted == kColorNames[i]) FavoriteColor = static_cast<AvvoColor>(i);
        }
    }
}

std::optional<std::string> Avvo::GetImageUrl() const {
    if (!ImageOrigin || !Etag) return std::nullopt;
    std::string url = UrlTemplate;
    // The markers match what the constructor left: "{id}.{format}" is stored as "id}.format}".
    ReplaceAll(url, "imageOrigin}", *ImageOrigin);
    ReplaceAll(url, "id}", AvvoId.value_or(""));
    ReplaceAll(url, "etag}", *Etag);
    ReplaceAll(url, "format}", Format == AvvoFormat::TGA ? "tga" : "png");
    const TypeShape shape = ShapeOf(Type);
    // Eight hex digits and the terminator; Channel's cap at 255 keeps each part to two digits. The
    // default colour gives FFFFFF00.
    char bg[9];
    std::snprintf(bg, sizeof bg, "%02X%02X%02X%02X", Channel(BgColor.r), Channel(BgColor.g), Channel(BgColor.b),
                  Channel(BgColor.a));
    url += "?expression=" + AsciiLower(AvvoExpressionName(Expression));
    url += std::string("&type=") + shape.kind + "&width=" + std::to_string(shape.width);
    url += std::string("&bgColor=") + bg;
    url += "&clothesColor=" + AsciiLower(AvvoColorName(ClothesColor));
    url += "&cameraXRotate=" + std::to_string(CameraXRotate);
    url += "&cameraYRotate=" + std::to_string(CameraYRotate);
    url += "&cameraZRotate=" + std::to_string(CameraZRotate);
    url += "&characterXRotate=" + std::to_string(CharacterXRotate);
    url += "&characterYRotate=" + std::to_string(CharacterYRotate);
    url += "&characterZRotate=" + std::to_string(CharacterZRotate);
    return url;
}

}  // namespace tavor::kestra
