#pragma once

#include "ChangeTransporter.h"

class ContextEditorSource;
class ContextEditorManager;

/** One stack of the items touched most recently (the latest on top) of a ContextEditorManager.

    A scene registers itself with its manager when it is made and unregisters when it is
    destroyed; the manager never deletes it. Once the manager is gone the scene's operations
    do nothing. The scene only stores and compares the item pointers.
*/
class ContextEditorManagerScene
{
public:
    /** Makes an empty scene and registers it with manager. */
    explicit ContextEditorManagerScene (ContextEditorManager* manager);
    ~ContextEditorManagerScene();

    /** Puts source on top (moving it there when it is already in the scene), under the
        manager's lock; the manager sends a change message. */
    void addSource (ContextEditorSource* source);

    /** Removes every occurrence of source under the manager's lock; the manager sends a change
        message (also when source was not there). */
    void removeSource (ContextEditorSource* source);

    /** True when source is the top entry; on an empty scene, true for nullptr only. */
    bool isOnTop (ContextEditorSource* source) const;

    /** The top entry, or nullptr when the scene is empty. */
    ContextEditorSource* getTopSource() const             { return sources.getLast(); }

    /** The entries, the most recent last. */
    const juce::Array<ContextEditorSource*>& getSources() const noexcept  { return sources; }

    /** The manager, or nullptr when it no longer exists. */
    ContextEditorManager* getManager() const;

private:
    juce::Array<ContextEditorSource*> sources;
    juce::WeakReference<ContextEditorManager> manager;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContextEditorManagerScene)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextEditorManagerScene)
};

//==============================================================================
/** Records, per scene, the items touched most recently, and announces every change of a scene
    with a change message. Each frame owns one manager and makes one scene current; components
    find the manager through the nearest ContextEditorManager::Source above them.

    All operations run on the message thread.
*/
class ContextEditorManager : public ChangeTransporter
{
public:
    /** A component that offers a context-editor manager to the components below it. */
    class Source
    {
    public:
        virtual ~Source() = default;

        /** The manager offered (may be null). */
        virtual ContextEditorManager* getContextEditorManager() = 0;
    };

    ContextEditorManager() = default;
    ~ContextEditorManager() override;

    /** Makes scene the one items join when they are touched; sends a change message unless it
        already was. */
    void setCurrentScene (ContextEditorManagerScene* scene);

    /** The current scene, or nullptr when none is set or it no longer exists. */
    ContextEditorManagerScene* getCurrentScene() const    { return currentScene.get(); }

    /** Removes source from every scene (the last made first). True when it was the top entry
        of at least one of them (nullptr counts as the top of an empty scene). */
    bool removeFromAllScenes (ContextEditorSource* source);

    /** Every scene made for this manager and still alive, in the order they were made. */
    const juce::Array<ContextEditorManagerScene*>& getScenes() const noexcept  { return scenes; }

    /** The lock that guards the scenes' contents. */
    juce::CriticalSection& getLock() noexcept             { return lock; }

private:
    friend class ContextEditorManagerScene;

    juce::Array<ContextEditorManagerScene*> scenes;
    juce::CriticalSection lock;
    juce::WeakReference<ContextEditorManagerScene> currentScene;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContextEditorManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextEditorManager)
};
