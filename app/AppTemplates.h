#pragma once

// Registers the object templates of the app shell in the code template registry
// (ViewTemplates), each unless a template of that name is already there (tests may put their
// own first): the fading curtain "LoadingSceneFading", the transition screen
// "Loading/LoadingPlaySpine", the loading character animations "characterAni" and
// "characterAni_Decoration", and the lobby's "WorldMapScroll" and "DecorationMap".
// Safe to call any number of times.
void RegisterAppTemplates();
