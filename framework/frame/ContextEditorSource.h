#pragma once

#include "ContextEditorManager.h"

/** The item side of the frame's context editor: an item puts itself on top of the current
    scene of the manager found above a component, leaves the scene when it goes to the trash,
    and comes back on top when it returns.

    The manager and the scene are held weakly; all operations run on the message thread.
*/
class ContextEditorSource : public virtual juce::MouseListener,
                            public virtual juce::ComponentListener
{
public:
    ContextEditorSource() = default;
    ~ContextEditorSource() override;

    /** The component the context editor shows for this item (owned by the caller). */
    virtual juce::Component* createContextEditorComponent() = 0;

    /** The type name the context editor shows. */
    virtual juce::String getContextEditorTypeName() = 0;

    /** Walks up from the parent of component to the first ContextEditorManager::Source,
        holds its manager and current scene, and puts this item on top of the scene. */
    void attachToContextEditorAbove (juce::Component* component);

    /** The same walk from the parent of component; takes a different manager or scene and
        restores the item's place on top when it was there before. */
    void reattachToContextEditorAbove (juce::Component* component);

    /** Leaves the held scene (or every scene of the held manager), remembering whether the
        item was on top. */
    void leaveContextEditor();

    /** Puts the item back on top of the held scene when it was on top when it left. */
    void restoreContextEditor();

    /** Whether the item was on top of its scene when it last left. */
    bool wasOnTopWhenLeft() const noexcept               { return wasOnTop; }

    ContextEditorManager* getContextEditorManager() const { return manager.get(); }
    ContextEditorManagerScene* getContextEditorScene() const { return scene.get(); }

private:
    static ContextEditorManager* findManagerAbove (juce::Component* component);

    bool wasOnTop = false;
    juce::WeakReference<ContextEditorManagerScene> scene;
    juce::WeakReference<ContextEditorManager> manager;
};
