/*
 * Holds the tutorial of a stage as plain values: a TutorialData owns a list of TutoSequence steps,
 * and a step bundles its enums, board cells, clipping areas, arrows and text ids. Steps are built
 * whole by the long constructor, or by default, and are then read through the getters; the fields
 * are public as well, and the table writer reads them directly. The enums stand in table text as
 * their numbers, so the numeric values are part of the file format.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ItemTypes.h"
#include "engine/scene/Math.h"

// What a tutorial step does and how it ends.
enum class TutoType : int {
    // The parser casts whatever integer a row holds to this enum, so renumbering would change the
    // meaning of existing rows, and a switch over the type can meet a value that has no name here.
    TutoType_Normal = 0,
    TutoType_Waiting = 1,
    TutoType_WaitingBalance0 = 2,
    TutoType_WaitingBalance1 = 3,
    TutoType_WaitingBalance2 = 4,
    TutoType_Sleep = 5,
    TutoType_StageItem = 6,
    TutoType_OpenPopup = 7,
    TutoType_Indirect = 8,
    TutoType_Paint = 9,
    TutoType_CharAnim = 10,
};

enum class TutoEmotion : int {
    TutoEmotion_None = 0,
    TutoEmotion_Normal = 1,
    TutoEmotion_Happy = 2,
    TutoEmotion_Impatient = 3,
    TutoEmotion_StartOneStage = 4,
};

enum class TutoCover : int {
    TutoCover_None = 0,
    TutoCover_Using = 1,
    TutoCover_Clipping = 2,
};

enum class TutoObject : int {
    TutoObject_None = 0,
    TutoObject_HowToPlay = 1,
    TutoObject_RandomGenerate = 2,
    TutoObject_Balance = 3,
    TutoObject_Earthquake = 4,
    TutoObject_End = 5,
};

// Unlike in TutoCover or TutoEmphasis, 0 is a shape here and "none" is 2. The table parser
// therefore turns an empty list item into TutoClipping_None explicitly.
enum class TotuClipping : int {
    TotuClipping_Circle = 0,
    TutoClipping_Rect = 1,
    TutoClipping_None = 2,
};

enum class TutoEmphasis : int {
    TutoEmphasis_None = 0,
    TutoEmphasis_HandTextPos = 1,
    TutoEmphasis_HandWithCircle = 2,
    TutoEmphasis_DelayHandTextPos = 3,
    TutoEmphasis_DelayHand = 4,
    TutoEmphasis_DelayHandTouch = 5,
    TutoEmphasis_DelayHandWithCircle = 6,
    TutoEmphasis_DelayAuto = 7,
    TutoEmphasis_ClippingPos = 8,
    TutoEmphasis_ObjectPos = 9,
    TutoEmphasis_PaintColorPos = 10,
    TutoEmphasis_HandBlack = 11,
};

// There is no value for "no arrow": 0 is a real arrow, and a step without arrows has an empty
// arrow list.
enum class TutoArrow : int {
    TutoArrow_SmallDown = 0,
    TutoArrow_Middle = 1,
    TutoArrow_MiddleDown = 2,
    TutoArrow_MiddleUp = 3,
    TutoArrow_MiddleUpRight = 4,
    TutoArrow_MiddleUpLeft = 5,
    TutoArrow_MiddleDownRight = 6,
    TutoArrow_MiddleDownLeft = 7,
    TutoArrow_ArrowEnd = 8,
    TutoArrow_Circle = 9,
    TutoArrow_CircleEnd = 10,
};

enum class TutoPopup : int {
    TutoPopup_None = 0,
    TutoPopup_HowToPlay = 1,
};

// A board cell named by a tutorial step. The first number is always the column.
struct TutoMatrix {
    int column = 0;
    int row = 0;

    TutoMatrix() = default;
    // The parameter r fills column and c fills row, so TutoMatrix(3, 5) is column 3, row 5, in the
    // order of the table text "3-5". Swapping the initialisers would transpose the cells the
    // parser reads.
    TutoMatrix(int r, int c) : column(r), row(c) {}
    bool operator==(const TutoMatrix&) const = default;
};

// One tutorial step. A new step has empty lists and three text positions of 0.
class TutoSequence {
public:
    TutoSequence() = default;
    // The landscape and web clipping lists are accepted and dropped: a step keeps the portrait
    // layout only.
    TutoSequence(TutoType tutoType, std::string tutoSpineName, TutoEmotion tutoEmotion, std::string textId,
                 std::string titleTextId, std::array<int, 3> arrTextPosY, TutoCover tutoCover,
                 std::vector<TutoMatrix> highlightCandyVec, std::vector<TutoMatrix> touchCandyVec,
                 TutoObject tutoObject, std::vector<TotuClipping> clippingTypeVec,
                 std::vector<engine::Vector2> portraitClippingSize,
                 const std::vector<engine::Vector2>& landscapeClippingSize,
                 const std::vector<engine::Vector2>& webClippingSize,
                 std::vector<engine::Vector2> portraitClippingPos,
                 const std::vector<engine::Vector2>& landscapeClippingPos,
                 const std::vector<engine::Vector2>& webClippingPos, TutoEmphasis tutoEmphasis,
                 TutoMatrix emphasisMatrix, std::vector<TutoArrow> arrowEmphasisVec,
                 std::vector<engine::Vector2> arrowEmphasisPosVec, StageItemType stageItemType,
                 TutoMatrix stageItemMatrix, float sleepTime, TutoPopup tutoPopup);

    TutoType GetTutoType() const { return _tutoType; }
    const std::string& GetTutoSpine() const { return _tutoSpineName; }
    TutoCover GetTutoCover() const { return _tutoCover; }
    // The list getters return references into the step, so the result must not be used after the
    // step is gone.
    const std::vector<TutoMatrix>& GetHighlightCandyVec() const { return _highlightCandyVec; }
    const std::vector<TutoMatrix>& GetTouchCandyVec() const { return _touchCandyVec; }
    TutoObject GetTutoObject() const { return _tutoObject; }
    // Clipping positions, sizes and types are separate lists that nothing here keeps at equal
    // length; check the size of each before using one index for several of them.
    const std::vector<engine::Vector2>& GetClippingPosVec() const { return _lstPortraitClippingPos; }
    const std::vector<engine::Vector2>& GetClippingSizeVec() const { return _lstPortraitClippingSize; }
    const std::vector<TotuClipping>& GetClippingTypeVec() const { return _clippingTypeVec; }
    const std::string& GetTextId() const { return _textId; }
    const std::string& GetTitleTextId() const { return _titleTextId; }
    // The first of the three text positions.
    int GetTextPosY() const { return _arrTextPosY[0]; }
    TutoEmotion GetTutoEmotion() const { return _tutoEmotion; }
    TutoEmphasis GetTutoEmphasis() const { return _tutoEmphasis; }
    TutoMatrix GetEmphasisMatrix() const { return _emphasisMatrix; }
    const std::vector<TutoArrow>& GetArrowEmphasis() const { return _arrowEmphasisVec; }
    const std::vector<engine::Vector2>& GetArrowEmphasisPosVec() const { return _arrowEmphasisPosVec; }
    StageItemType GetStageItemType() const { return _stageItemType; }
    TutoMatrix GetStageItemMatrix() const { return _stageItemMatrix; }
    float GetSleepTime() const { return _sleepTime; }
    TutoPopup GetTutoPopup() const { return _tutoPopup; }

    // Compares field by field, the sleep time exactly, so a rounding difference there makes two
    // steps unequal.
    bool operator==(const TutoSequence&) const = default;

    TutoType _tutoType = TutoType::TutoType_Normal;
    std::string _tutoSpineName;
    TutoCover _tutoCover = TutoCover::TutoCover_None;
    std::vector<TutoMatrix> _highlightCandyVec;
    std::vector<TutoMatrix> _touchCandyVec;
    TutoObject _tutoObject = TutoObject::TutoObject_None;
    std::vector<engine::Vector2> _lstPortraitClippingSize;
    std::vector<engine::Vector2> _lstPortraitClippingPos;
    std::vector<TotuClipping> _clippingTypeVec;
    std::string _textId;
    std::string _titleTextId;
    // A row may fill fewer than three, and the rest stay 0. GetTextPosY hands out the first, while
    // the table writer puts out all three.
    std::array<int, 3> _arrTextPosY{0, 0, 0};
    TutoEmotion _tutoEmotion = TutoEmotion::TutoEmotion_None;
    TutoEmphasis _tutoEmphasis = TutoEmphasis::TutoEmphasis_None;
    // Column 0, row 0 is also what the parser stores when the field is no cell, so a step cannot
    // tell that case from a written "0-0".
    TutoMatrix _emphasisMatrix;
    std::vector<TutoArrow> _arrowEmphasisVec;
    std::vector<engine::Vector2> _arrowEmphasisPosVec;
    StageItemType _stageItemType = StageItemType::StageItemType_None;
    TutoMatrix _stageItemMatrix;
    // Seconds.
    float _sleepTime = 0.0f;
    TutoPopup _tutoPopup = TutoPopup::TutoPopup_None;
};

// One stage's tutorial: its steps in play order.
class TutorialData {
public:
    // Takes the step by value and moves it in, so a temporary is handed over without copying its
    // lists. Adding may reallocate the vector and leave earlier GetSequence pointers dangling;
    // finish adding before keeping one.
    void AddSequence(TutoSequence sequence) { _pTutoSequenceVec.push_back(std::move(sequence)); }
    // The step at the index; null at or past the end (and below 0).
    const TutoSequence* GetSequence(int index) const {
        // With three steps, index 2 gives the last one and 3 gives null, so a caller can go
        // forward until null comes back.
        if (index < 0 || static_cast<size_t>(index) >= _pTutoSequenceVec.size()) return nullptr;
        return &_pTutoSequenceVec[static_cast<size_t>(index)];
    }
    int GetSequenceCount() const { return static_cast<int>(_pTutoSequenceVec.size()); }

    bool operator==(const TutorialData&) const = default;

    std::vector<TutoSequence> _pTutoSequenceVec;
};
