#include "QuickEditorWindow.h"

// No quick editor window exists yet: the window class comes with the frame editor.

void closeQuickEditorsOf (NamableObject*)
{
}

void showQuickEditorOf (NamableObject*, juce::Component*)
{
}
