/*
 * Manages a chain of effect elements: makes them from a menu or from XML, wires them to the chain
 * as they join, and takes them by drag and drop. Joining and leaving run through insertItem and
 * removeItem, which keep the typed items and the change listeners in step with the list. A
 * MultiFXSubChain is an element that holds a chain of its own, so chains nest; canAcceptElement
 * keeps that nesting free of cycles. Parameters are numbered across the elements in chain order.
 */
#include "MultiFXChain.h"
#include "MultiFXChainElemtentManager.h"
#include "ModulationTarget.h"
#include "ModulationList.h"
#include "MorvHistory.h"
#include "DialogService.h"
#include "GrandelTreeItemDragAndDropComponent.h"

namespace
{
    // Only the first dragged item counts. If it is no element the result is nullptr, even when
    // later items are elements, and the callers fall back to the plain list's behaviour.
    MultiFXChainElement* firstDraggedElement (GrandelTreeItemDragAndDropComponent* payload)
    {
        if (payload == nullptr)
            return nullptr;

        const auto items = payload->getAudioItems();
        return items.isEmpty() ? nullptr : dynamic_cast<MultiFXChainElement*> (items.getFirst());
    }
}

//==============================================================================
MultiFXChain::MultiFXChain (bool isModulated)
    : modulatedChain (isModulated)
{
}

MultiFXChain::~MultiFXChain()
{
    // The elements go while the whole chain (its transporter, its lock) is still alive.
    deleteAllItemsSilently();

    // The provider can outlive the chain and must not be left with a listener that is gone.
    if (auto* linked = getProvider())
        linked->removeChangeListener (this);

    presetList.reset();
    masterReference.clear();
}

bool MultiFXChain::isModulatedChain() const
{
    // A nested chain ignores its own flag and asks the chain around it, level by level up to the
    // outermost. A sub-chain built with false therefore answers true inside a modulated chain; its
    // own flag counts only while its holder is in no chain.
    if (holdingSubChain != nullptr)
        if (auto* outer = holdingSubChain->getChain())
            return outer->isModulatedChain();

    return modulatedChain;
}

void MultiFXChain::setEnabled (bool shouldBeEnabled)
{
    if (enabled != shouldBeEnabled)
    {
        enabled = shouldBeEnabled;
        sendChangeMessage();
    }
}

//==============================================================================
AudioItem* MultiFXChain::makeItem (const juce::XmlElement* xml)
{
    if (xml == nullptr)
        return nullptr;   // new elements come from the type menu (addNewItem)

    return MultiFXChainElemtentManager::getInstance()->createTypedFrom (*xml);
}

// The result is always nullptr, because the element arrives through the callback. Chain and
// history are captured weakly since either may be gone by the time it runs.
ListItem* MultiFXChain::addNewItem (MorvHistory* history)
{
    juce::WeakReference<MultiFXChain> self (this);
    juce::WeakReference<MorvHistory> weakHistory (history);

    MultiFXChainElemtentManager::getInstance()->createFromTypeMenu (isModulatedChain() ? 1 : 0,
        [self, weakHistory] (XmlAbleFactoryProduct* made)
        {
            // Owns the new element until it joins the chain, so the early return below deletes it
            // when the chain no longer exists.
            std::unique_ptr<MultiFXChainElement> element (MultiFXChainElemtentManager::castOrDelete (made));

            if (element == nullptr || self == nullptr)
                return;

            auto* h = weakHistory.get();

            if (h != nullptr)
                h->beginNewTransaction ("add");

            auto* e = element.release();
            // Index -1 appends. The element joins first, so initialiseNewItem and the selection
            // work on an element that already has its owner.
            e->setOwnerList (self.get(), -1, h);
            e->initialiseNewItem();
            self->selectItem (e);
        });

    return nullptr;
}

void MultiFXChain::itemStateChanged (AudioItem* item, bool leaving)
{
    TypedAudioItemList<MultiFXChainElement>::itemStateChanged (item, leaving);
}

juce::String MultiFXChain::getItemTypeName()
{
    return MultiFXChainElement::getStaticTypeName().toLowerCase();
}

void MultiFXChain::prepareToPlay (double newSampleRate, int newBlockSize)
{
    AudioItemList::prepareToPlay (newSampleRate, newBlockSize);
}

void MultiFXChain::releaseResources()
{
    AudioItemList::releaseResources();

    const auto& elements = getTypedItems();

    for (int i = elements.size(); --i >= 0;)
        elements.getUnchecked (i)->releaseModulation();
}

//==============================================================================
void MultiFXChain::insertItem (ListItem* item, int index)
{
    auto* element = dynamic_cast<MultiFXChainElement*> (item);

    // Foreign items and duplicates are turned away before anything changes, so no element is wired
    // up twice.
    if (element == nullptr || indexOf (item) >= 0)
        return;

    // The element knows its new chain before the list prepares it: preparing may rebind its
    // links, under the locks of the chain it is in (the one whose lock the list holds now),
    // never those of the chain it came from.
    element->setChain (this);
    AudioItemList::insertItem (item, index);
    collectTypedItems();
    insertElement (element);
    itemStateChanged (element, false);
}

void MultiFXChain::removeItem (ListItem* item)
{
    auto* element = dynamic_cast<MultiFXChainElement*> (item);

    if (element == nullptr || indexOf (item) < 0)
        return;

    // Announced while the element is still in the list; its listener is detached only after it has
    // left.
    itemStateChanged (element, true);
    AudioItemList::removeItem (item);
    collectTypedItems();
    elementRemoved (element);
}

void MultiFXChain::insertElement (MultiFXChainElement* element)
{
    if (element == nullptr)
        return;

    // MultiFXSubChain::processBlock takes the inner chain's lock too, so no block runs through an
    // element that is only half wired or prepared.
    const juce::ScopedLock sl (getLock());

    // Adding a change listener twice keeps one registration.
    for (auto* target : element->getModulationTargetList())
        target->addChangeListener (&element->getChangeTransporter());

    // Changes climb in two steps, from a target to the element's transporter and from there to the
    // chain's. elementRemoved undoes only this second step, as the first stays inside the element.
    element->getChangeTransporter().addChangeListener (&transporter);

    element->replaceWith (*this);
    element->setChain (this);
    // The layout is set before prepareToPlay, so the element is prepared with it and with the
    // chain's current rate and block size.
    element->setChannelLayout (2, 2);
    element->prepareToPlay (getSampleRate(), getBlockSize());
    transporter.sendChangeMessage();
}

void MultiFXChain::elementRemoved (MultiFXChainElement* element)
{
    if (element != nullptr)
        element->getChangeTransporter().removeChangeListener (&transporter);

    transporter.sendChangeMessage();
}

juce::Array<MultiFXChain*> MultiFXChain::getSubChains()
{
    juce::Array<MultiFXChain*> chains;
    const auto& elements = getTypedItems();

    for (int i = elements.size(); --i >= 0;)
        chains.addArray (elements.getUnchecked (i)->getSubChains());

    return chains;
}

bool MultiFXChain::canAcceptElement (MultiFXChainElement* element)
{
    if (element == nullptr)
        return false;

    auto* from = element->getChain();
    const bool fromModulated = from != nullptr && from->isModulatedChain();

    // A modulated chain takes elements only from another modulated chain; an element that is in no
    // chain yet is refused as well. An unmodulated chain accepts both kinds.
    if (isModulatedChain() && ! fromModulated)
        return false;

    // The element must not hold this chain anywhere inside it.
    return ! element->holdsChain (this);
}

PresetListBase* MultiFXChain::getPresetList()
{
    // Built on the first request, with the chain as both its listener and the source of its
    // presets; later calls return the same list.
    if (presetList == nullptr)
    {
        const auto type = getStaticTypeName();
        presetList = std::make_unique<PresetList<Preset>> (type, type + "/presets");
        presetList->addListener (this);
        presetList->setPresetSource (this);
    }

    return presetList.get();
}

//==============================================================================
bool MultiFXChain::isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload)
{
    if (payload == nullptr)
        return false;

    if (auto* element = firstDraggedElement (payload))
        return canAcceptElement (element);

    return AudioItemList::isInterestedInDrag (payload);
}

void MultiFXChain::itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload)
{
    if (payload == nullptr)
        return;

    auto* element = firstDraggedElement (payload);

    if (element == nullptr)
    {
        AudioItemList::itemDropped (x, y, payload);
        AudioItemList::getMuteSoloSet().update();
        return;
    }

    auto* history = payload->getDropHistory();

    // The mouse button comes from the modifiers kept with the drag, whereas Alt is read at the
    // moment of the drop, so it can still be pressed on the way.
    if (payload->getDragModifiers().isRightButtonDown())
    {
        juce::PopupMenu menu;
        menu.addItem (1, "move");
        menu.addItem (2, "copy");

        // The menu may be answered after the chain, the element or the history has gone. A lost
        // chain or element cancels the drop; a lost history only means that no transaction is
        // opened.
        juce::WeakReference<MultiFXChain> self (this);
        juce::WeakReference<AudioItem> dragged (element);
        juce::WeakReference<MorvHistory> dropHistory (history);

        DialogService::getCurrent().showMenu (menu, juce::PopupMenu::Options(),
            [self, dragged, dropHistory] (int chosen)
            {
                if (self == nullptr || dragged == nullptr || chosen == 0)
                    return;

                if (auto* e = dynamic_cast<MultiFXChainElement*> (dragged.get()))
                    self->takeDroppedElement (e, chosen == 2, dropHistory.get());

                // Runs once the choice has been carried out, because itemDropped itself returns
                // before the answer is known.
                self->AudioItemList::getMuteSoloSet().update();
            });
        return;
    }

    takeDroppedElement (element, juce::ModifierKeys::currentModifiers.isAltDown(), history);
    AudioItemList::getMuteSoloSet().update();
}

void MultiFXChain::takeDroppedElement (MultiFXChainElement* element, bool copy, MorvHistory* history)
{
    // Checked again at the drop itself: whatever hands the drop over, no chain ends up
    // inside itself.
    if (element == nullptr || ! canAcceptElement (element))
        return;

    if (history != nullptr)
        history->beginNewTransaction (copy ? "copy" : "move");

    // A copy leaves the original where it is, while a move gives the element itself a new owner
    // and puts it last.
    if (copy)
        element->createCopy (this, history);
    else
        element->setOwnerList (this, -1, history);
}

//==============================================================================
int MultiFXChain::getNumParameters()
{
    int total = 0;

    for (auto* element : getTypedItems())
        total += element->getModulationTargetList().size();

    return total;
}

Parameter* MultiFXChain::getParameter (int index)
{
    if (index < 0)
        return nullptr;

    for (auto* element : getTypedItems())
    {
        // With elements of 3 and 2 targets, index 4 passes the first element, becomes 1 and picks
        // the second target of the second. A target that is no Parameter still takes up an index
        // but yields nullptr.
        const auto& targets = element->getModulationTargetList();

        if (index < targets.size())
            return dynamic_cast<Parameter*> (targets.getUnchecked (index));

        index -= targets.size();
    }

    return nullptr;
}

void MultiFXChain::modulationInfoChanged()
{
    const auto& elements = getTypedItems();

    // The same hand-over that insertElement makes for a joining element, repeated for those
    // already in the chain.
    for (int i = elements.size(); --i >= 0;)
        elements.getUnchecked (i)->replaceWith (*this);
}

juce::Array<ModulationConnection*> MultiFXChain::getProvidedConnections()
{
    juce::Array<ModulationConnection*> all;
    const auto& elements = getTypedItems();

    // A link that several elements provide is listed once, at the place of its first find,
    // scanning from the last element.
    for (int i = elements.size(); --i >= 0;)
        for (auto* c : elements.getUnchecked (i)->getProvidedConnections())
            all.addIfNotAlreadyThere (c);

    return all;
}

void MultiFXChain::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Without a provider the cast gives null, which a null source would match; the first test
    // rules that out.
    if (source != nullptr && source == dynamic_cast<juce::ChangeBroadcaster*> (getProvider()))
        sendChangeMessage();
}

//==============================================================================
std::unique_ptr<Preset> MultiFXChain::createPreset (PresetListBase*, int xmlMode)
{
    juce::XmlElement holder (getTagName());
    addToParentXml (holder, xmlMode);
    return std::make_unique<Preset> (holder);
}

void MultiFXChain::presetSelected (PresetListBase*, const juce::XmlElement& preset,
                                   juce::UndoManager* history, int xmlMode)
{
    // Reading the preset may overwrite the name and runs under an empty prefix, so both are saved
    // here and put back afterwards. The chain keeps its own identity whatever preset is loaded.
    const auto keptName = getName();
    const auto keptPrefix = getXmlPrefix();

    setXmlPrefix ({});
    restoreFromParentXml (preset, xmlMode, history);
    setXmlPrefix (keptPrefix);
    setName (keptName);
}

void MultiFXChain::writeXml (juce::XmlElement& element, int xmlMode)
{
    AudioItemList::writeXml (element, xmlMode);
    writeItemAttributes (element);
    element.setAttribute ("enabled", enabled ? 1 : 0);
}

void MultiFXChain::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    // Without "enabled" the state is the reverse of "muted": muted="1" disables the chain, and an
    // element with neither attribute enables it.
    if (element.hasAttribute ("enabled"))
        setEnabled (element.getBoolAttribute ("enabled", enabled));
    else
        setEnabled (! element.getBoolAttribute ("muted", false));

    AudioItemList::readXml (element, xmlMode, history);
    readItemAttributes (element);
}

//==============================================================================
MultiFXSubChain::Factory::Factory()
    : MultiFXChainElementFactory ("sub chain", "star")
{
}

XmlAbleFactoryProduct* MultiFXSubChain::Factory::createObject()
{
    return new MultiFXSubChain();
}

MultiFXSubChain::MultiFXSubChain()
    : subChain (std::make_unique<MultiFXChain> (false))
{
    // The held elements oversample themselves; the sub-chain runs at the host rate.
    getOversampler().setRatio (0.0);
    // Gives the inner chain its way outwards: isModulatedChain follows this pointer to the chain
    // that holds this element.
    subChain->holdingSubChain = this;
    addXmlPart (subChain.get());
}

MultiFXSubChain::~MultiFXSubChain()
{
    // The inner chain points back to this element, so it is destroyed while the element's own
    // members still exist.
    subChain.reset();
}

void MultiFXSubChain::modulationInfoChanged()
{
    // The element brings itself up to date first, because the inner chain then takes its
    // information from it.
    MultiFXChainElement::modulationInfoChanged();
    subChain->replaceWith (*this);
}

void MultiFXSubChain::prepareToPlay (double rate, int blockSize)
{
    MultiFXChainElement::prepareToPlay (rate, blockSize);
    subChain->prepareToPlay (rate, blockSize);
}

void MultiFXSubChain::processBlock (FrameBlock& block, FrameBlock::Frame*)
{
    // Holds off insertElement, which takes the same lock, until the whole block has passed through
    // the inner chain.
    const juce::ScopedLock sl (subChain->getLock());

    // The active elements share one block, so each works on what the one before it left there.
    for (auto* element : subChain->getActiveItems())
        element->processOversampled (block);
}
