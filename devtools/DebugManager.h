#pragma once

// The developer switches the game reads. They live in this header alone so that any folder can
// read them without linking the developer tools.
struct DebugManager {
    // The in-game scene runs alone as a single-stage test scene, without the server.
    static inline bool isOnlyOneSceneIngame = false;
    // Developer mode (on by default): the in-game scene starts the replay log at each load.
    static inline bool isDebugMode = true;
    // Auto-play: go on to the next stage after a result.
    static inline bool isNextPlay = false;
    // The ease of the coconut's flight to its mission icon (0: linear).
    static inline int testLeanEaseType = 0;
    // The stars a single-stage test clear shows in the stage popup.
    static inline int clearStart = 3;
    // A developer value the goal notice reads for its character.
    static inline float testTime1 = 30.0f;

    static bool IsOnlyOneSceneIngame() { return isOnlyOneSceneIngame; }
    // The auto-play bot is never enabled in this build.
    static bool IsAutoPlay() { return false; }
    static bool IsNextPlay() { return isNextPlay; }

    // Back to the defaults (tests).
    static void Reset() {
        isOnlyOneSceneIngame = false;
        isDebugMode = true;
        isNextPlay = false;
        testLeanEaseType = 0;
        testTime1 = 30.0f;
        clearStart = 3;
    }
};
