/*
 * Stores named shader parameters, decides when a renderer's first material is shared or private,
 * and computes mesh bounds and the look a sprite takes from its material. ownsFirst_ records
 * whether materials_[0] belongs to this renderer alone; material() copies a shared one before
 * handing it out, so callers can change the result freely.
 */
#include "engine/anim/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"

namespace engine::anim {

float MaterialProperties::GetFloat(std::string_view name, float def) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    const auto it = floats_.find(name);
    return it == floats_.end() ? def : it->second;
}

Color MaterialProperties::GetColor(std::string_view name, Color def) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? def : it->second;
}

Vector3 MaterialProperties::GetVector(std::string_view name, Vector3 def) const {
    const auto it = vectors_.find(name);
    return it == vectors_.end() ? def : it->second;
}

std::string MaterialProperties::GetTexture(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? std::string{} : it->second;
}

void MaterialProperties::Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
    textures_.clear();
}

Renderer::Renderer(const Renderer& other)
    : CloneableComponent(other),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      visible(other.visible),
      materials_(other.materials_),
      block_(other.block_) {
    // A copied object gets its own copy of a private material, never the original's.
    if (other.ownsFirst_ && !materials_.empty()) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownsFirst_ = true;
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    // The incoming material may be used by other renderers, so the next material() call has to
    // copy it first.
    ownsFirst_ = false;
}

// An empty slot gets a new material, a shared one is replaced by a copy, and an owned one is
// returned as it is, so repeated calls give the same pointer.
std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) {
        SetSharedMaterial(std::make_shared<Material>());
        ownsFirst_ = true;
    } else if (!ownsFirst_) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->name += " (Instance)";
        materials_[0] = std::move(copy);
        ownsFirst_ = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Set after SetSharedMaterial, which clears the flag. A null material stays unowned, and
    // material() then creates one.
    ownsFirst_ = materials_[0] != nullptr;
}

bool Renderer::isDrawn() const {
    return visible && enabled() && gameObject() && gameObject()->activeInHierarchy();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vector3{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values of 2 and 5 give bounds
    // of 2 to 5, not 0 to 5.
    boundsMin = boundsMax = vertices.front();
    for (const Vector3& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
        boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
    }
}

SpriteMaterialLook SpriteLookOf(const GameObject& object) {
    SpriteMaterialLook look;
    const auto* renderer = object.GetComponent<SpriteRenderer>();
    if (!renderer) return look;
    // Read through sharedMaterial(), since material() would make a private copy just for looking.
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    if (!material) return look;
    // The gradient needs all three colours; with one missing it stays empty.
    if (material->HasColor("_StartColor") && material->HasColor("_MiddleColor") &&
        material->HasColor("_EndColor"))
        look.gradient = {material->GetColor("_StartColor"), material->GetColor("_MiddleColor"),
                         material->GetColor("_EndColor")};
    // "_Alpha" marks a mixing material: without it "_MainTex" is ignored and alpha stays 1.
    if (material->HasFloat("_Alpha")) {
        look.alpha = material->GetFloat("_Alpha");
        look.mainTexture = material->GetTexture("_MainTex");
    }
    return look;
}

}  // namespace engine::anim
