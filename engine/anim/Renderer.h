#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::anim {

// Named shader parameters shared by materials and per-renderer property blocks.
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name, float def = 0.0f) const;
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    Color GetColor(std::string_view name, Color def = Color::White()) const;
    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    void SetVector(std::string_view name, Vector3 value) { vectors_[std::string(name)] = value; }
    Vector3 GetVector(std::string_view name, Vector3 def = {}) const;
    void SetTexture(std::string_view name, std::string textureName) {
        textures_[std::string(name)] = std::move(textureName);
    }
    std::string GetTexture(std::string_view name) const;
    void Clear();
    bool empty() const { return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty(); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector3, std::less<>> vectors_;
    std::map<std::string, std::string, std::less<>> textures_;
};

// A material: a shader by name, a render queue, the main texture's offset and scale and named
// parameters. Renderers share materials by pointer; Renderer::material() makes a private copy.
class Material : public MaterialProperties {
public:
    explicit Material(std::string name = "Default-Material", std::string shader = "Default")
        : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader;
    // -1 takes the shader's own queue.
    int renderQueue = -1;
    Vector2 mainTextureOffset;
    Vector2 mainTextureScale{1.0f, 1.0f};
    Color color = Color::White();
    std::string mainTexture;
};

using MaterialPropertyBlock = MaterialProperties;

// Draws something of its object. Carries what the drawing backends sort and shade by: the
// sorting layer name, the order within the layer, shared materials and a property block.
class Renderer : public CloneableComponent<Renderer> {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    // The layer every renderer starts on.
    static constexpr const char* kDefaultLayer = "Default";

    std::string sortingLayerName = kDefaultLayer;
    int sortingOrder = 0;
    bool visible = true;  // the renderer's own switch (the component's enabled flag also counts)

    // The first shared material (null when none).
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
    }
    // This renderer's own copy of its first material, made on first use (a new material when
    // it had none); later changes to it touch no other renderer.
    std::shared_ptr<Material> material();
    // Makes the material this renderer's own first material (what material() returns from now on).
    void SetMaterial(std::shared_ptr<Material> material);

    void SetPropertyBlock(const MaterialProperties& block) { block_ = block; }
    void GetPropertyBlock(MaterialProperties& block) const { block = block_; }
    const MaterialProperties& propertyBlock() const { return block_; }

    bool isDrawn() const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirst_ = false;
    MaterialProperties block_;
};

// Renderer of a mesh (skeletal animations draw through one).
class MeshRenderer : public CloneableComponent<MeshRenderer, Renderer> {};

// Renderer of a named sprite. Beside a sprite widget it only carries the widget's material; with
// a size of its own it draws by itself a whole picture made at run time (RuntimePictures) of that
// name, centred on its object.
class SpriteRenderer : public CloneableComponent<SpriteRenderer, Renderer> {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // The drawn size in world units; zero: none of its own.
    Vector2 size;
    // The picture's pixels per world unit (its width over size.x).
    float pixelsPerUnit = 100.0f;
};

// What a sprite widget's material changes in how it is drawn, from a SpriteRenderer on the same
// object: a three-colour vertical gradient ("_StartColor" at the top, "_MiddleColor",
// "_EndColor" at the bottom) drawn instead of its art, and a mixing material's "_MainTex" at
// "_Alpha".
struct SpriteMaterialLook {
    std::vector<Color> gradient;  // empty: no gradient
    std::string mainTexture;      // empty: the widget's own atlas
    float alpha = 1.0f;
};
SpriteMaterialLook SpriteLookOf(const GameObject& object);

// Renderer of a trail behind a moving object; points older than `time` seconds fade away.
class TrailRenderer : public CloneableComponent<TrailRenderer, Renderer> {
public:
    float time = 1.0f;
    bool emitting = true;
    void Clear() { ++clearCount; }
    int clearCount = 0;
};

// Renderer of a particle system's particles.
class ParticleSystemRenderer : public CloneableComponent<ParticleSystemRenderer, Renderer> {};

// Vertex positions in the mesh's local space, with their bounds.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    Vector3 boundsMin;
    Vector3 boundsMax;
    void RecalculateBounds();
    void RecalculateTangents() {}
    size_t vertexCount() const { return vertices.size(); }
};

// Holds the mesh an object draws.
class MeshFilter : public CloneableComponent<MeshFilter> {
public:
    MeshFilter() : mesh(std::make_shared<Mesh>()) {}
    MeshFilter(const MeshFilter& other)
        : CloneableComponent(other), mesh(std::make_shared<Mesh>(other.mesh ? *other.mesh : Mesh{})) {}
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine::anim
