/*
 * Keeps stacks of recently touched items and links them to their manager through weak references,
 * so either side may be destroyed first. Scene edits go through the manager's lock and end in its
 * change message, which is posted, so change listeners do not run inside the lock.
 */
#include "ContextEditorManager.h"

ContextEditorManagerScene::ContextEditorManagerScene (ContextEditorManager* managerToJoin)
    : manager (managerToJoin)
{
    if (managerToJoin != nullptr)
        managerToJoin->scenes.add (this);
}

ContextEditorManagerScene::~ContextEditorManagerScene()
{
    // Cleared first, so a manager whose current scene this is reads nullptr from here on.
    masterReference.clear();

    if (auto* m = manager.get())
        m->scenes.removeAllInstancesOf (this);
}

ContextEditorManager* ContextEditorManagerScene::getManager() const
{
    return manager.get();
}

void ContextEditorManagerScene::addSource (ContextEditorSource* source)
{
    auto* m = manager.get();

    if (m == nullptr)
        return;

    const juce::ScopedLock sl (m->lock);
    // Removing before adding keeps each item in the stack once: adding A to [A, B] gives [B, A].
    sources.removeAllInstancesOf (source);
    sources.add (source);
    m->sendChangeMessage();
}

void ContextEditorManagerScene::removeSource (ContextEditorSource* source)
{
    auto* m = manager.get();

    if (m == nullptr)
        return;

    const juce::ScopedLock sl (m->lock);
    sources.removeAllInstancesOf (source);
    m->sendChangeMessage();
}

bool ContextEditorManagerScene::isOnTop (ContextEditorSource* source) const
{
    if (sources.isEmpty())
        return source == nullptr;

    return sources.getLast() == source;
}

//==============================================================================
ContextEditorManager::~ContextEditorManager()
{
    masterReference.clear();
}

void ContextEditorManager::setCurrentScene (ContextEditorManagerScene* scene)
{
    // A destroyed current scene reads as nullptr, so setting nullptr after that sends no message.
    if (scene == currentScene.get())
        return;

    currentScene = scene;
    sendChangeMessage();
}

bool ContextEditorManager::removeFromAllScenes (ContextEditorSource* source)
{
    bool wasOnTop = false;

    for (int i = scenes.size(); --i >= 0;)
    {
        if (auto* scene = scenes[i])
        {
            // Must be tested before the removal, which changes the top entry.
            if (scene->getTopSource() == source)
                wasOnTop = true;

            scene->removeSource (source);
        }

        i = juce::jmin (i, scenes.size());
    }

    return wasOnTop;
}
