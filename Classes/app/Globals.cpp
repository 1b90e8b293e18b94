/*
 * Defines the globals that the screens share and puts them back to their starting values for a
 * relaunch in the same process.
 */
#include "app/Globals.h"

#include <algorithm>
#include <iterator>

bool isIphone5 = true;
int I5_Width = 0;
int LanguageID = 13;
bw::ValueMap towerPositions;
int music = 1;
int effects = 1;
float ScalePixels = 100.0f;
int Runningview = 0;
int Rand_char = 0;
int is_intro = 0;
// Activity numbers start at 0, so -1 cannot be mistaken for a recorded Runningview.
int RecentlyOpenPhase = -1;
int CompletePhase[50] = {};
int CompletePhasecook[50] = {};
int MainTag = 0;
int SubTag = 0;
int Selected_Section = 0;
bool isMultiColorOn = false;
int brushSize = 1;
int DishCounter = 0;
int SelectedPlate = 0;
int SelectedPaint = 0;
bool IsShare = false;
bool isMultiLanguagePopupOpen = false;
bool isMainScreen = false;

std::shared_ptr<const bw::SkeletonData> mydata[kSkeletonSlots];

// These values repeat the initialisers above. A changed default or a new global has to be entered
// in both places, or a relaunch differs from a first launch.
void resetGlobals() {
    isIphone5 = true;
    I5_Width = 0;
    LanguageID = 13;
    towerPositions.clear();
    music = 1;
    effects = 1;
    ScalePixels = 100.0f;
    Runningview = 0;
    Rand_char = 0;
    is_intro = 0;
    RecentlyOpenPhase = -1;
    std::fill(std::begin(CompletePhase), std::end(CompletePhase), 0);
    std::fill(std::begin(CompletePhasecook), std::end(CompletePhasecook), 0);
    MainTag = 0;
    SubTag = 0;
    Selected_Section = 0;
    isMultiColorOn = false;
    brushSize = 1;
    DishCounter = 0;
    SelectedPlate = 0;
    SelectedPaint = 0;
    IsShare = false;
    isMultiLanguagePopupOpen = false;
    isMainScreen = false;
}
