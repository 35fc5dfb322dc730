/*
 * Gives the renderer the material listed for a colour: Awake turns the list into a map, and
 * SetColor reads it once FindParticle or Setting has fetched the renderer.
 */
#include "fx/ColorEffectMaterial.h"

#include "engine/scene/GameObject.h"

void ColorEffectMaterial::Awake() {
    _dic.clear();
    // emplace keeps the first entry when a colour is listed twice.
    for (const ColorMaterial& entry : _lst)
        _dic.emplace(entry._colorType, entry);
}

void ColorEffectMaterial::FindParticle() {
    _renderer = GetComponent<engine::anim::Renderer>();
}

void ColorEffectMaterial::SetColor(ColorType colorType) {
    engine::anim::Renderer* renderer = _renderer.get();
    if (!renderer) return;
    if (const auto it = _dic.find(colorType); it != _dic.end()) _curr = it->second;
    // A renderer with no shared material, or an entry whose material is null, leaves the renderer
    // as it is.
    if (_curr && renderer->sharedMaterial() && _curr->_material)
        renderer->SetSharedMaterial(_curr->_material);
}

void ColorEffectMaterial::Setting() {
    _renderer = GetComponent<engine::anim::Renderer>();
    static constexpr ColorType kOrder[] = {ColorType::ColorType_Blue,   ColorType::ColorType_Green,
                                           ColorType::ColorType_Orenge, ColorType::ColorType_Purple,
                                           ColorType::ColorType_Red,    ColorType::ColorType_Yellow};
    if (_lst.size() != 6) {
        _lst.clear();
        for (ColorType color : kOrder)
            _lst.push_back({color, nullptr});
        return;
    }
    for (size_t i = 0; i < 6; ++i)
        _lst[i]._colorType = kOrder[i];
}
