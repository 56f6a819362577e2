/*
 * Shares resources between clients through two owning lists. Pooled resources are offered to a
 * client that asks; when the last client of a pooled one is destroyed, it moves to the released
 * list, is offered no more and waits for a purge. Resources and clients report their own creation,
 * departure and deletion, which keeps the lists current. A static lock guards the instance pointer
 * and the reference count, but not the lists.
 */
#include "ResourceManager.h"
#include "Resource.h"
#include "DialogService.h"

ResourceManager* ResourceManager::instance = nullptr;

static juce::CriticalSection& getResourcePoolLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// Made during static initialisation, before any thread can ask for the pool.
static juce::CriticalSection& resourcePoolLockAtStartUp = getResourcePoolLock();

//==============================================================================
ResourceManager::Ptr::Ptr (ResourceManager* p) noexcept : pool (p)
{
    retain (pool);
}

ResourceManager::Ptr::Ptr (const Ptr& other) noexcept : pool (other.pool)
{
    retain (pool);
}

ResourceManager::Ptr& ResourceManager::Ptr::operator= (const Ptr& other) noexcept
{
    if (other.pool != pool)
    {
        auto* old = pool;
        pool = other.pool;
        // The new pool is retained before the old one is released, because the release may delete
        // a pool and run its destructor.
        retain (pool);
        release (old);
    }

    return *this;
}

ResourceManager::Ptr::~Ptr()
{
    release (pool);
}

void ResourceManager::retain (ResourceManager* pool) noexcept
{
    if (pool != nullptr)
    {
        const juce::ScopedLock sl (resourcePoolLockAtStartUp);
        pool->incReferenceCount();
    }
}

void ResourceManager::release (ResourceManager* pool) noexcept
{
    if (pool == nullptr)
        return;

    bool last = false;

    {
        const juce::ScopedLock sl (resourcePoolLockAtStartUp);
        last = pool->decReferenceCountWithoutDeleting();

        // Clearing the pointer under the same lock as the count makes a getInstance call that
        // comes next create a new pool instead of reviving this one.
        if (last && instance == pool)
            instance = nullptr;
    }

    // The destructor runs after the lock is left, so other threads can already create or fetch the
    // next pool.
    if (last)
        delete pool;
}

ResourceManager::Ptr ResourceManager::getInstance()
{
    const juce::ScopedLock sl (resourcePoolLockAtStartUp);

    if (instance == nullptr)
        instance = new ResourceManager();

    // The reference is counted while the lock is still held, so no release can delete the pool in
    // between. Ptr takes the lock a second time, which works because juce::CriticalSection is
    // re-entrant.
    return Ptr (instance);
}

ResourceManager* ResourceManager::getInstanceWithoutCreating()
{
    const juce::ScopedLock sl (resourcePoolLockAtStartUp);
    // No reference is taken, so a caller needs some other Ptr to keep the pool alive while using
    // the result.
    return instance;
}

ResourceManager::~ResourceManager()
{
    // Every pooled or released resource holds the pool, so both lists are empty here.
    jassert (resources.isEmpty() && released.isEmpty() && clients.isEmpty());
}

//==============================================================================
void ResourceManager::assignResource (ResourceClient* client)
{
    if (client == nullptr)
        return;

    // Client code runs below and may drop other references to the pool; this one keeps it alive
    // until the method returns.
    const Ptr keepAlive (this);
    bool acceptedAny = false;

    // The walk does not stop at the first match. If a client accepts indexes 2 and 0 of three, it
    // is given 2, then leaves it for 0.
    for (int i = resources.size(); --i >= 0;)
    {
        // The checked index gives nullptr if a callback has shortened the list.
        if (auto* r = resources[i])
        {
            if (client->acceptResource (r))
            {
                client->setResource (r);
                acceptedAny = true;
            }
        }
    }

    if (acceptedAny)
        return;

    auto* made = client->createResource();

    if (made == nullptr)
        return;

    // The client is listed before reload, so the resource already counts one client while it
    // loads. The later setResource adds no duplicate.
    made->clients.addIfNotAlreadyThere (client);
    made->reload();

    if (client->acceptResource (made))
        client->setResource (made);
    else
        made->clients.removeFirstMatchingValue (client);   // it would keep a pointer it must not

    // A refused resource is pooled too. It has no client then, so the next purge deletes it unless
    // it is kept.
    addResource (made);
}

void ResourceManager::purgeResources()
{
    const Ptr keepAlive (this);

    for (int i = resources.size(); --i >= 0;)
    {
        // Deleting one resource may take others out of the list, so the index can lie past the end
        // by now.
        if (i >= resources.size())
            continue;

        auto* r = resources.getUnchecked (i);

        // The resource leaves the list before it is deleted, so the resourceDeleted call from its
        // destructor finds nothing to remove.
        if (r->getNumClients() == 0 && ! r->isKept())
            delete resources.removeAndReturn (i);
    }

    // The size is read afresh each time, since a deletion can release further resources. The kept
    // flag is not asked here.
    while (! released.isEmpty())
        delete released.removeAndReturn (released.size() - 1);

    sendChangeMessage();
}

void ResourceManager::addResource (Resource* resource)
{
    // Both lists own their items, so a resource present in both would be deleted twice.
    if (resource != nullptr && ! resources.contains (resource) && ! released.contains (resource))
        resources.add (resource);
}

void ResourceManager::clientAdded (ResourceClient* client)
{
    clients.addIfNotAlreadyThere (client);
}

void ResourceManager::clientRemoved (ResourceClient* client)
{
    clients.removeFirstMatchingValue (client);
}

void ResourceManager::resourceLeftByClient (Resource* resource)
{
    // A resource that was never pooled stays with its owner. For a pooled one, passing false hands
    // it from one list to the other without deleting it.
    if (resource->getNumClients() == 0 && resources.contains (resource))
    {
        resources.removeObject (resource, false);
        released.add (resource);
    }
}

void ResourceManager::resourceDeleted (Resource* resource)
{
    // The resource's destructor is already running, so false is needed to stop the lists from
    // deleting it again.
    resources.removeObject (resource, false);
    released.removeObject (resource, false);
}

//==============================================================================
int ResourceManager::getNumRows()
{
    return resources.size();
}

void ResourceManager::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    if (selected)
    {
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, width, height);
    }
}

void ResourceManager::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    auto* r = resources[row];

    if (r == nullptr)
        return;

    const juce::Rectangle<int> area (0, 0, width, height);
    g.setColour (juce::Colours::white);

    switch (column)
    {
        case nameColumn:
            g.drawText (r->getResourceTypeName(), area.reduced (2, 0), juce::Justification::centredLeft, true);
            break;

        case clientsColumn:
            g.drawText (juce::String (r->getNumClients()), area.reduced (2, 0), juce::Justification::centred, false);
            break;

        case keptColumn:
        {
            // A 40 by 20 cell gives a centred square of 16. Crossed lines mean the resource cannot
            // be kept, a filled box that it is kept, an outline that it is not.
            auto box = area.withSizeKeepingCentre (juce::jmin (width, height) - 4, juce::jmin (width, height) - 4).toFloat();

            if (! r->canBeKept())
            {
                g.drawLine ({ box.getTopLeft(), box.getBottomRight() });
                g.drawLine ({ box.getBottomLeft(), box.getTopRight() });
            }
            else if (r->isKept())
            {
                g.fillRect (box);
            }
            else
            {
                g.drawRect (box);
            }
            break;
        }

        case previewColumn:
            r->drawPreview (g, area);
            break;

        default:
            break;
    }
}

void ResourceManager::cellClicked (int row, int column, const juce::MouseEvent& e)
{
    // A right click opens the menu in any column and never toggles the kept flag.
    if (e.mods.isRightButtonDown())
        showPurgeMenu();
    else if (column == keptColumn)
        if (auto* r = resources[row])
            r->setKept (! r->isKept());

    sendChangeMessage();
}

void ResourceManager::backgroundClicked (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showPurgeMenu();

    sendChangeMessage();
}

void ResourceManager::showPurgeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "purge");

    // The callback copies this reference, so the pool outlives a menu that is answered after this
    // method has returned.
    const Ptr keepAlive (this);

    DialogService::getCurrent().showMenu (menu, juce::PopupMenu::Options(),
                                          [keepAlive] (int result)
                                          {
                                              if (result == 1)
                                                  keepAlive->purgeResources();
                                          });
}
