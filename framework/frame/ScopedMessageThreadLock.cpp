/*
 * The optional stays empty unless a manager exists whose lock the calling thread lacks.
 */
#include "ScopedMessageThreadLock.h"

ScopedMessageThreadLock::ScopedMessageThreadLock()
{
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        if (! mm->currentThreadHasLockedMessageManager())
            lock.emplace();
}

ScopedMessageThreadLock::~ScopedMessageThreadLock() = default;
