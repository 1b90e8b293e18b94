#pragma once
// The game's shared globals: layout, language, audio switches, banner, navigation and painting
// state. Plain variables, as every screen reads and writes them directly; their initial values
// are those of a fresh process (see resetGlobals).
#include <memory>

#include "engine/skeleton_data.h"
#include "engine/value.h"

/// Wide layout: every scene takes its wide branch. Never cleared.
extern bool isIphone5;
/// Side offset for elements near the screen edges; 110 after start-up.
extern int I5_Width;
/// Current language, an index into LanguageCodeTable.
extern int LanguageID;
/// The multi-language table ("MultiLanguage.plist"), held for the whole run.
extern bw::ValueMap towerPositions;
/// Background music (1) or not (0); not stored.
extern int music;
/// Sound effects (1) or not (0); not stored.
extern int effects;
/// Percent of the scene height left to the game by the banner: the host's number plus 1.
extern float ScalePixels;
/// Current activity: 0 character screen, 1 to 8 the chores, 9 the coloring book.
extern int Runningview;
/// Chosen character, 1 to 4.
extern int Rand_char;
/// The intro was shown in this run.
extern int is_intro;
/// Activity whose great-job popup opened last.
extern int RecentlyOpenPhase;
/// Completion marks of this run.
extern int CompletePhase[50];
/// Decorated cakes.
extern int CompletePhasecook[50];
extern int MainTag;
extern int SubTag;
/// Canvas tool: 2 brush, 1 bucket, 0 none.
extern int Selected_Section;
extern bool isMultiColorOn;
extern int brushSize;
extern int DishCounter;
extern int SelectedPlate;
extern int SelectedPaint;
extern bool IsShare;
extern bool isMultiLanguagePopupOpen;
extern bool isMainScreen;

/// Number of skeleton-data slots; slot 0 is never used.
constexpr int kSkeletonSlots = 200;
/// Skeleton data of the atlases loaded in this run, by slot (SkeletonDataCache).
extern std::shared_ptr<const bw::SkeletonData> mydata[kSkeletonSlots];

/// Puts every global back to its value at process start (the skeleton slots excepted, which the
/// cache's launch reset empties). Launch calls it so that a relaunch in one process, as tests do,
/// starts like a new process.
void resetGlobals();
