/*
 * Links a target to modulation sources through its provider, offers the links in menus, and saves
 * and restores them as XML. The menu, connectSources and restoreModulations all make their links
 * through connect, which asks the provider before it creates one. readXml clears the links, stores
 * a copy of the element and calls restoreModulations, which takes each child out of the copy once
 * it is connected, so a later call handles only what is left. The audio side gets the processing
 * value through an atomic instead of a lock.
 */
#include "ModulationTarget.h"
#include "ModulationConnection.h"
#include "ModulationList.h"
#include "ModulationSource.h"
#include "ModulationSourceList.h"
#include "ModulationSourceFactory.h"
#include "MorvHistory.h"
#include "SVGIcon.h"
#include "TarrowLook.h"
#include <limits>

ModulationTarget::ModulationTarget()
{
    // From here on asTarget answers this object, so array changes made in the base class take the
    // reader's locks.
    setTargetFlag (true);
}

// The loop walks a copy of each array because unbind takes the link out of the array being walked.
ModulationTarget::~ModulationTarget()
{
    // Links still bound here leave the arrays (under the reader's locks) before the target goes.
    for (auto* group : { &blockConnections, &voiceConstantConnections })
        for (auto* c : juce::Array<ModulationConnection*> (*group))
            c->unbind();

    masterReference.clear();
}

ModulationTarget::ScopedLinkChange::ScopedLinkChange (ModulationTarget* target)
{
    if (target != nullptr)
        if (auto* reader = target->getLinkReader())
            reader->getLinkLocks (locks);

    // Entering in the reader's own order keeps this thread and the audio thread from each holding
    // a lock the other is waiting for.
    for (auto* l : locks)
        if (l != nullptr)
            l->enter();
}

ModulationTarget::ScopedLinkChange::~ScopedLinkChange()
{
    // Releases in the reverse of the order in which the constructor entered.
    for (int i = 3; --i >= 0;)
        if (locks[i] != nullptr)
            locks[i]->exit();
}

//==============================================================================
bool ModulationTarget::isModulatedByAny (const juce::Array<ModulationSource*>& sources, bool all)
{
    for (int i = sources.size(); --i >= 0;)
    {
        const bool modulated = isModulatedBy (sources.getUnchecked (i));

        if (all && ! modulated)
            return false;

        if (! all && modulated)
            return true;
    }

    // With no sources the answer is all itself: true when every source is required, false when one
    // would be enough.
    return all;
}

bool ModulationTarget::isModulatedBy (ModulationSource* source)
{
    auto* currentProvider = getProvider();
    // getProviderFor answers nullptr on a refusal, so without the null check a target that has no
    // provider would compare nullptr with nullptr and count as modulated.
    return currentProvider != nullptr && getProviderFor (source, this) == currentProvider;
}

ModulationList* ModulationTarget::getProviderFor (ModulationSource* source, ModulationTarget* targetToTest)
{
    if (auto* currentProvider = getProvider())
        if (currentProvider->acceptsConnection (source, targetToTest))
            return currentProvider;

    return nullptr;
}

ModulationConnection* ModulationTarget::findConnection (ModulationSource* source, int index)
{
    auto* currentProvider = getProvider();

    if (currentProvider == nullptr)
        return nullptr;

    // Items that are not connections are passed over, and the first match in list order is
    // returned.
    for (int i = 0; i < currentProvider->getNumItems(); ++i)
        if (auto* c = dynamic_cast<ModulationConnection*> (currentProvider->getItem (i)))
            if (c->getSource() == source && c->getTarget() == this
                 && (index == -1 || c->getTargetIndex() == index))
                return c;

    return nullptr;
}

ModulationConnection* ModulationTarget::connect (ModulationSource* source, int index, juce::UndoManager* history)
{
    // A pair the provider refuses gets no provider, so no link is added.
    auto* currentProvider = getProviderFor (source, this);

    // With index -1 any link from this source counts as a duplicate. With another index only a
    // link at that same index does, so one source can be linked at several indices.
    if (currentProvider == nullptr || source == nullptr || findConnection (source, index) != nullptr)
        return nullptr;

    auto* connection = source->createConnection (this, index);

    if (connection == nullptr)
    {
        // Rolls back the whole current transaction, including steps the caller recorded in it
        // before calling connect.
        if (history != nullptr)
            history->undoCurrentTransactionOnly();

        return nullptr;
    }

    // A history that is not a MorvHistory arrives here as nullptr.
    connection->setOwnerList (currentProvider, -1, dynamic_cast<MorvHistory*> (history));
    return connection;
}

ModulationConnection* ModulationTarget::connectSourceAt (ModulationSourceList* list, int sourceIndex,
                                                         int index, juce::UndoManager* history)
{
    if (getProvider() == nullptr || list == nullptr
         || ! juce::isPositiveAndBelow (sourceIndex, list->getNumSources()))
        return nullptr;

    return connect (list->getSource (sourceIndex), index, history);
}

juce::Array<ModulationConnection*> ModulationTarget::connectSources (const juce::Array<ModulationSource*>& sources,
                                                                     juce::UndoManager* history)
{
    juce::Array<ModulationConnection*> made;

    // A source that gets no new link leaves no entry, so the result can be shorter than sources.
    // Its order is reversed: A, B, C give C, B, A.
    for (int i = sources.size(); --i >= 0;)
        if (auto* c = connect (sources.getUnchecked (i), 0, history))
            made.add (c);

    return made;
}

// When nothing matches, sourceIndex keeps the caller's value. If two sources share an id text, the
// one met first in the backward search wins.
ModulationSourceList* ModulationTarget::findSourceById (const juce::String& idText, int& sourceIndex)
{
    const auto& lists = getSourceLists();

    for (int l = lists.size(); --l >= 0;)
    {
        auto* list = lists.getUnchecked (l);

        for (int s = list->getNumSources(); --s >= 0;)
        {
            if (auto* source = list->getSource (s))
            {
                if (source->getIdText() == idText)
                {
                    sourceIndex = s;
                    return list;
                }
            }
        }
    }

    return nullptr;
}

void ModulationTarget::removeAllModulations (juce::UndoManager* history)
{
    // A history of another kind counts as none, so the connections are then deleted outright.
    auto* morvHistory = dynamic_cast<MorvHistory*> (history);

    while (hasConnections())
    {
        auto* connection = getConnections().getLast();

        if (morvHistory != nullptr)
        {
            connection->moveToTrash (morvHistory);
        }
        else
        {
            connection->wasTrashed (nullptr);

            if (auto* currentProvider = getProvider())
                currentProvider->dropConnection (connection);
            else if (auto* list = connection->getOwnerList())
                list->removeItem (connection);

            // The array must lose the pointer before the delete, because the next pass reads the
            // last entry again.
            removeConnection (connection);
            delete connection;
            continue;
        }

        // A connection that did not leave the array on its own must not stop the loop.
        if (getConnections().contains (connection))
            removeConnection (connection);
    }
}

//==============================================================================
void ModulationTarget::addModulationMenuItems (juce::PopupMenu& menu, int index)
{
    const auto& lists = getSourceLists();
    const auto& sourceFactories = getSourceFactories();

    if (lists.isEmpty() && sourceFactories.isEmpty())
        return;

    auto* look = TarrowLook::getInstance();
    const auto iconSize = (float) look->getIconSize();

    if (getProvider() != nullptr && ! lists.isEmpty())
    {
        menu.addSectionHeader ("modulation");

        for (int l = 0; l < lists.size(); ++l)
        {
            auto* list = lists.getUnchecked (l);

            // An empty list gets no submenu but is still counted by l, so the index handed on
            // remains the position in getSourceLists that handleMenuResult looks up.
            if (list->getNumSources() <= 0)
                continue;

            juce::PopupMenu subMenu;
            list->addSourcesToMenu (subMenu, l, this, index);
            menu.addSubMenu (list->getName(), subMenu, true,
                             createSpriteDrawable (SVGIcon::getInstance(), list->getIconName(),
                                                   iconSize, look->getIconColour()));
        }
    }

    for (int f = 0; f < sourceFactories.size(); ++f)
    {
        if (f == 0)
            menu.addSectionHeader ("create new source");

        auto* factory = sourceFactories.getUnchecked (f);
        // Factory 1 gets id 2000, which handleMenuResult turns back into 2000 / 1000 - 1 = 1. The
        // remainder, 0 for the ids made here, goes to createSource.
        menu.addItem ((f + 1) * 1000, factory->getName(), true, false, factory->createIcon());
    }
}

void ModulationTarget::handleMenuResult (int itemId, juce::Component* component, int index)
{
    auto* currentProvider = getProvider();

    if (itemId < 100 || currentProvider == nullptr)
        return;

    if (itemId < 1000)
    {
        // Ids from 100 to 999 stand for (list + 1) * 100 + source: 203 means list 1, source 3.
        // That leaves room for nine lists of a hundred sources each.
        const int listIndex = itemId / 100 - 1;
        const int sourceIndex = itemId % 100;
        // The array's index operator answers nullptr when out of range, so an id beyond the last
        // list ends at the check below.
        auto* list = getSourceLists()[listIndex];

        if (list == nullptr)
            return;

        auto* source = juce::isPositiveAndBelow (sourceIndex, list->getNumSources())
                           ? list->getSource (sourceIndex) : nullptr;
        // Index -1 finds a link at any index, so choosing a source that is already linked removes
        // that link instead of adding a second one.
        auto* existing = source != nullptr ? findConnection (source, -1) : nullptr;

        const juce::ScopedLock sl (LockSource::findForComponent (component));

        if (source != nullptr && existing != nullptr)
        {
            auto* history = MorvHistory::findForComponentAndBeginTransaction ("remove modulation", component);
            existing->moveToTrash (history);
            return;
        }

        auto* history = MorvHistory::findForComponentAndBeginTransaction ("add modulation", component);

        if (connectSourceAt (list, sourceIndex, index, history) != nullptr)
        {
            currentProvider->collectConnectionsToTarget (this);
            sendChangeMessage();
        }
        else if (history != nullptr)
        {
            // If connect has already rolled back after a failed creation, a new transaction has
            // begun and this call does nothing.
            history->undoCurrentTransactionOnly();
        }

        return;
    }

    auto* factory = getSourceFactories()[itemId / 1000 - 1];

    if (factory == nullptr)
        return;

    // Begun before the source is made, so any steps recorded during its creation belong to the
    // same transaction and are rolled back too if connect fails.
    auto* history = MorvHistory::findForComponentAndBeginTransaction ("add modulation", component);
    ModulationSource* source = nullptr;

    {
        // The inner block ends this lock before the component's lock is taken below, so this
        // function does not hold both at once.
        const juce::MessageManagerLock mml;
        source = factory->createSource (itemId % 1000, this, component);
    }

    if (source == nullptr)
        return;

    source->setMarked (true);

    const juce::ScopedLock sl (LockSource::findForComponent (component));

    if (connect (source, index, history) != nullptr)
    {
        currentProvider->collectConnectionsToTarget (this);
        sendChangeMessage();
    }
    else if (history != nullptr)
    {
        history->undoCurrentTransactionOnly();
    }
}

//==============================================================================
void ModulationTarget::writeXml (juce::XmlElement& parent, int xmlMode)
{
    // Created even when there are no connections. On reading, an empty element replaces the stored
    // copy, whereas a missing one leaves the old copy in place.
    auto* modulations = parent.createNewChildElement ("modulations");
    const auto all = getConnections();

    // Restoring also runs last to first, so links A, B, C are written as C, B, A and connected
    // again as A, B, C.
    for (int i = all.size(); --i >= 0;)
        if (auto e = all.getUnchecked (i)->createXml (xmlMode))
            modulations->addChildElement (e.release());
}

void ModulationTarget::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    // Runs before the child is looked up, so an element without "modulations" still leaves the
    // target with no links.
    removeAllModulations (history);

    auto* modulations = element.getChildByName ("modulations");

    if (modulations == nullptr)
        return;

    if (auto* currentProvider = getProvider())
        currentProvider->restorePendingTargets (xmlMode, history);

    // A full copy is needed because children whose source is not found yet stay in it after this
    // call, when the caller's element may be gone.
    storedModulations = std::make_unique<juce::XmlElement> (*modulations);
    restoreModulations (xmlMode, history);
}

void ModulationTarget::restoreModulations (int xmlMode, juce::UndoManager* history)
{
    auto* currentProvider = getProvider();
    const auto& lists = getSourceLists();

    if (storedModulations == nullptr || currentProvider == nullptr || lists.isEmpty())
        return;

    // Runs backwards because connected children are removed along the way, which leaves the lower
    // indices valid.
    for (int i = storedModulations->getNumChildElements(); --i >= 0;)
    {
        auto* child = storedModulations->getChildElement (i);
        const auto sourceId = child->getStringAttribute ("sourceid");
        ModulationSource* source = nullptr;

        // True when xmlMode has a bit set other than the one worth 2: modes 1 and 3 build a new
        // source from the "source" child, while 0 and 2 look one up by id. A child without that
        // element is looked up by id in every mode.
        if ((xmlMode & ~2) != 0 && child->getChildByName ("source") != nullptr)
        {
            auto* sourceElement = child->getChildByName ("source");

            // Stops at the first list, counted from the last, that makes a source, so no second
            // one is created.
            for (int l = lists.size(); --l >= 0 && source == nullptr;)
                source = lists.getUnchecked (l)->createSourceFromXml (*sourceElement, history);

            if (source != nullptr)
            {
                source->createNewId();
                source->setMarked (true);
                source->sendChangeMessage();
            }
        }
        else
        {
            int sourceIndex = -1;

            if (auto* list = findSourceById (sourceId, sourceIndex))
                source = list->getSource (sourceIndex);
        }

        if (source == nullptr)
        {
            // The child stays in the stored copy, so a later restoreModulations call can try it
            // again.
            currentProvider->addPendingTarget (this);
            continue;
        }

        if (auto* connection = connect (source, 0, history))
        {
            // The connection must read its settings first, because the removal below also deletes
            // child.
            connection->readFromXml (*child, xmlMode, history);
            storedModulations->removeChildElement (child, true);
        }
    }
}

//==============================================================================
void ModulationTarget::setProcessingValue (double v) noexcept
{
    // Converting a double beyond float's range is undefined, so 1e300 is first cut to about
    // 3.4e38. The relaxed store publishes this value alone and puts no other data in order for the
    // audio thread.
    constexpr auto largest = (double) std::numeric_limits<float>::max();
    processingValue.store ((float) juce::jlimit (-largest, largest, v), std::memory_order_relaxed);
}

void ModulationTarget::notifyDependants()
{
    // A dependant may remove itself or others while being told. Those gone from the live array are
    // skipped, and one added meanwhile is not told in this round.
    const auto all = dependants;

    for (int i = all.size(); --i >= 0;)
        if (dependants.contains (all.getUnchecked (i)))
            all.getUnchecked (i)->targetValueChanged();
}
