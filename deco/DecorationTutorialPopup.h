#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "ui/UIPnlView.h"

// The decoration tutorial (view 71, "DecorationTutorialPopup") over the decoration scene on the
// first visit: two text pages, pointing at layer 0 of the plate and at the shop's equip button,
// two more pages, layer 1 and the equip button again, and two closing pages, after which the
// tutorial flag clears and the scene's buttons come back. Each showing starts at step 0.
//
// Traces "deco.tutorial" {step, text, hand}.
class DecorationTutorialPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "DecorationTutorialPopup";
    static constexpr int TUTORIAL_STEP = 8;
    static constexpr float kStepDelay = 0.8f;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;

    int curTutoIndex() const { return _curTutoIndex; }
    void NextStepTutorial();
    void OnClickNext();
    void HideTutorial();
    void SetVisibleHand(bool visible);
    bool GetHandActive() const;
    bool textVisible() const;

private:
    void SetAnchor();
    void DisplayTextPanel(const char* textId);
    void SetTutoText(const char* textId);
    engine::Routine OnPlayHandDefault(float delay);
    engine::Routine OnPlayHandWorld(engine::Vector3 viewport, float delay);
    engine::Routine OnPlayHandShop(engine::Vector3 world, float delay);
    void PlayHand(const char* idle);
    void StopHandRoutine();

    int _curTutoIndex = 0;
    engine::RoutineHandle _handRoutine;
    engine::Ref<engine::GameObject> _spineHand;
    engine::Ref<engine::GameObject> _spineCat;
    engine::Ref<engine::GameObject> _circle;
    bool _setUp = false;
};
