#pragma once

#include "core/cSingletonDestroyObject.h"

// The decoration world view, as far as the scene switch needs it: the lobby routine makes it
// from the object template "DecorationMap" (a root named "DecorationMap") and hides it until the
// lobby moves to it. The view's plates, shop and popups come with the decorations.
class DecorationMap : public cSingletonDestroyObject<DecorationMap> {
public:
    static constexpr const char* kTemplateName = "DecorationMap";

    // The live view, or null.
    static DecorationMap* instance() { return PeekInstance(); }

    // Makes the template's tree (an empty view) under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    // Shows or hides the view.
    void SetVisible(bool visible);
    bool visible() const;

private:
};
