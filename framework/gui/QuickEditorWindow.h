#pragma once

#include <JuceHeader.h>

class NamableObject;

/** Closes and deletes every quick editor window that belongs to owner; nothing happens when
    none is open. */
void closeQuickEditorsOf (NamableObject* owner);

/** Brings owner's open quick editor window to front, or opens one for it (shown near
    fromComponent). */
void showQuickEditorOf (NamableObject* owner, juce::Component* fromComponent);
