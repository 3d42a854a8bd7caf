/*
 * Stores and reads material properties in the record that handles share, with one map per kind of
 * value. Setters go through Put() and most getters through Find(), after a check for an empty
 * handle.
 */
#include "engine/render/Material.h"

namespace tavor::engine {

namespace {

// Returns a copy of the value, so the result stays valid when the map changes later. The maps'
// transparent comparison lets the lookup use the view without building a string.
template <class Map>
auto Find(const Map& map, std::string_view key) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// Builds a key string only when the property is new; setting it again replaces the value in place.
template <class Map, class V>
void Put(Map& map, std::string_view key, V value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace

Material Material::Create(std::string shaderName, std::string name) {
    auto r = std::make_shared<detail::MaterialRecord>();
    // The name must be settled before shaderName is moved from on the next line, as it may be
    // copied from it.
    r->name = name.empty() ? shaderName : std::move(name);
    r->shaderName = std::move(shaderName);
    Material m;
    m._record = std::move(r);
    return m;
}

Material Material::Clone() const {
    Material m;
    // The property maps are copied, but the textures in them are handles, so both materials still
    // name the same texture assets.
    if (_record) m._record = std::make_shared<detail::MaterialRecord>(*_record);
    return m;
}

const std::string& Material::shaderName() const {
    static const std::string kNone;
    return _record ? _record->shaderName : kNone;
}

void Material::SetColor(std::string_view property, Color value) {
    if (_record) Put(_record->colors, property, value);
}

std::optional<Color> Material::GetColor(std::string_view property) const {
    return _record ? Find(_record->colors, property) : std::nullopt;
}

void Material::SetFloat(std::string_view property, float value) {
    if (_record) Put(_record->floats, property, value);
}

std::optional<float> Material::GetFloat(std::string_view property) const {
    return _record ? Find(_record->floats, property) : std::nullopt;
}

void Material::SetTexture(std::string_view property, Texture value) {
    if (_record) Put(_record->textures, property, std::move(value));
}

Texture Material::GetTexture(std::string_view property) const {
    return _record ? Find(_record->textures, property).value_or(Texture()) : Texture();
}

bool Material::HasTexture(std::string_view property) const {
    return _record && _record->textures.find(property) != _record->textures.end();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    // Offsets have a map of their own: setting one neither needs a texture under that property nor
    // makes HasTexture() true.
    if (_record) Put(_record->textureOffsets, property, offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return _record ? Find(_record->textureOffsets, property).value_or(Vector2()) : Vector2();
}

}  // namespace tavor::engine
