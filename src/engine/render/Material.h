#pragma once
// How a renderer or a camera image is drawn: a shader by name and named
// colour, float and texture properties.
//
// Materials are shared and mutable: every handle to a material sees a change
// made through any of them. `Clone` makes an independent copy.
//
// Threading: main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/Math.h"
#include "engine/render/AssetHandle.h"
#include "engine/render/Texture.h"

namespace tavor::engine {

namespace detail {
struct MaterialRecord {
    std::string name;
    std::string shaderName;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Texture, std::less<>> textures;
    std::map<std::string, Vector2, std::less<>> textureOffsets;
};
}  // namespace detail

class Material : public AssetHandle<detail::MaterialRecord> {
public:
    // The property the plain colour accessors use.
    static constexpr std::string_view kColor = "_Color";

    Material() = default;
    // A new material drawn with `shaderName`, named after it unless `name`
    // is given.
    static Material Create(std::string shaderName, std::string name = {});
    // A new material with this one's shader and properties ("none" for none).
    Material Clone() const;

    const std::string& shaderName() const;

    // Setters do nothing on an empty handle. Getters answer none for a
    // property never set.
    void SetColor(std::string_view property, Color value);
    std::optional<Color> GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    std::optional<float> GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, Texture value);
    Texture GetTexture(std::string_view property) const;
    // A texture property of that name was set (an empty texture counts).
    bool HasTexture(std::string_view property) const;
    // Where a texture property's picture starts, in texture widths and
    // heights; zero when never set.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;

    // "_Color"; white when not set.
    Color color() const { return GetColor(kColor).value_or(Color::white()); }
    void SetColor(Color value) { SetColor(kColor, value); }
};

}  // namespace tavor::engine
