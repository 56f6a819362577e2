/*
 * Delivers messages synchronously to listeners held as weak references, which read null once their
 * listener is gone.
 */
#include "ClassMessageBroadcaster.h"

ClassMessageListener::~ClassMessageListener()
{
    // From here on a broadcaster that still lists this object passes over it.
    masterReference.clear();
}

ClassMessageBroadcaster::~ClassMessageBroadcaster()
{
    if (muteCount > 0)
        --muteCount;
    else
        sendClassMessage (0);
}

void ClassMessageBroadcaster::addClassMessageListener (ClassMessageListener* listener)
{
    if (listener == nullptr)
        return;

    for (auto& l : listeners)
        if (l.get() == listener)
            return;

    listeners.add (listener);
}

void ClassMessageBroadcaster::removeClassMessageListener (ClassMessageListener* listener)
{
    // Walking down keeps the indexes still to come valid after a removal; entries of deleted
    // listeners go along with the one asked for.
    for (int i = listeners.size(); --i >= 0;)
        if (listeners.getReference (i).get() == listener || listeners.getReference (i).get() == nullptr)
            listeners.remove (i);
}

void ClassMessageBroadcaster::sendClassMessage (int code)
{
    // A listener may remove itself (or others) while being called: walk a copy.
    auto copy = listeners;

    // The copy is weak too, so a listener deleted by an earlier callback reads null here.
    for (int i = copy.size(); --i >= 0;)
        if (auto* l = copy.getReference (i).get())
            l->handleClassMessage (this, code);
}

void ClassMessageBroadcaster::setMuted (bool shouldBeMuted)
{
    if (shouldBeMuted)
        ++muteCount;
    else if (muteCount > 0)
        --muteCount;
}

int ClassMessageBroadcaster::getNumClassMessageListeners() const
{
    int n = 0;

    for (auto& l : listeners)
        if (l.get() != nullptr)
            ++n;

    return n;
}
