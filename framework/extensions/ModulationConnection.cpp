/*
 * Links a modulation source to a target and decides when and through which block values flow
 * between them. Nearly every change of settings ends in refresh, which takes the link out of the
 * arrays of both ends and, if it is usable, binds it again with its current settings. Binding
 * picks the block the link reads and the one it delivers, and renderLag smooths from the first to
 * the second when they call for it. Either end can disappear, so the methods check both pointers
 * before using them.
 */
#include "ModulationConnection.h"
#include "ModulationConnectionGUI.h"
#include "ModulationList.h"
#include "ModulationSource.h"
#include "ModulationSourceList.h"
#include "ModulationTarget.h"
#include "MorvHistory.h"
#include "OwnedList.h"
#include "SimpleParameter.h"
#include "XmlNumber.h"

ModulationConnection::ModulationConnection (ModulationSource* s, ModulationTarget* t, int index)
    : targetIndex (index),
      depth (std::make_unique<SimpleParameter> ("depth", -1.0, 1.0, 1.0)),
      lag ("lag"),
      target (t),
      source (s)
{
    // Changes of depth and lag arrive in changeListenerCallback. The link is not bound yet; that
    // happens at the first refresh that finds it usable.
    depth->addChangeListener (this);
    lag.getLagParameter().addChangeListener (this);
}

ModulationConnection::~ModulationConnection()
{
    // A deleted link leaves the arrays of its ends (under the locks of the thread that reads
    // them) before anything of it goes.
    leaveConnectionArrays();
    unbind();

    if (auto* t = target.get())
        t->removeDependant (this);

    depth->removeChangeListener (this);
    lag.getLagParameter().removeChangeListener (this);
    // From here on, weak references to this link yield nullptr, before any member is destroyed.
    masterReference.clear();
}

ModulationSource* ModulationConnection::getSource() const   { return source.get(); }
ModulationTarget* ModulationConnection::getTarget() const   { return target.get(); }

juce::Component* ModulationConnection::createComponent()
{
    return new ModulationConnectionGUI (this);
}

//==============================================================================
bool ModulationConnection::isUsable()
{
    auto* s = source.get();
    auto* list = getOwnerList();

    // A depth of exactly 0 makes the link unusable, so a link without effect is taken out of the
    // arrays instead of being computed. Lying in the trash or in no list does the same.
    return s != nullptr && s->isAudible() && ! s->hasLeftItsList()
            && isAudible()
            && list != nullptr && dynamic_cast<TrashList*> (list) == nullptr
            && depth->getValue() != 0.0
            && target.get() != nullptr;
}

bool ModulationConnection::isBound()
{
    auto* s = source.get();
    auto* t = target.get();

    if (s == nullptr || t == nullptr)
        return false;

    const bool inTarget = t->getBlockConnections().contains (this)
                           || t->getVoiceConstantConnections().contains (this);
    const bool inSource = s->getMonoConnections().contains (this)
                           || s->getPolyConnections().contains (this)
                           || s->getVoiceConstantConnections().contains (this);
    // Both ends must list the link; being known to one of them alone does not count as bound.
    return inTarget && inSource;
}

void ModulationConnection::refresh()
{
    // Unbinding first is what makes a change of mode work: after poly goes from true to false, the
    // entry in the source's poly array would otherwise remain beside the new mono one.
    unbind();

    auto* s = source.get();
    // Read again at each refresh and before bind, which uses it to choose the input.
    sourceNeedsOwnBuffer = s != nullptr && s->needsOwnBuffer();

    if (isUsable())
        bind();

    // The source list and the target's provider are told even if the link ended up unbound, since
    // that is a change for them too.
    if (s != nullptr)
        if (auto* sourceList = s->getSourceList())
            sourceList->connectionRefreshed (s, this);

    if (auto* t = target.get())
        if (auto* provider = t->getProvider())
            provider->notifyConnectionsChanged();
}

void ModulationConnection::bind()
{
    auto* s = source.get();
    auto* t = target.get();

    if (s == nullptr || t == nullptr)
        return;

    {
        // The audio thread reads the target's arrays and the link's output under these locks.
        const ModulationTarget::ScopedLinkChange change (t);

        if (poly)
        {
            s->getPolyConnections().addIfNotAlreadyThere (this);
            // The address of the block object is kept, not its data pointer, so renderLag sees the
            // block's current data and count at each call.
            input = &s->getPolyBlock();
        }
        else
        {
            s->getMonoConnections().addIfNotAlreadyThere (this);
            input = &s->getMonoBlock();
        }

        // This flag chooses the target's array, whereas poly chose the source's, so the four
        // combinations are all possible. A voice-constant link is also listed a second time at the
        // source.
        if (voiceConstant)
        {
            t->getVoiceConstantConnections().addIfNotAlreadyThere (this);
            s->getVoiceConstantConnections().addIfNotAlreadyThere (this);
        }
        else
        {
            t->getBlockConnections().addIfNotAlreadyThere (this);

            // Here the own block is the input, and therefore the output as well, whether or not
            // there is any lag. Voice-constant links keep reading the source's block.
            if (sourceNeedsOwnBuffer)
                input = &ownBlock;
        }

        // Without lag the factor is 1.0 and the input is handed on directly, which saves a copy;
        // with a factor of 0.1, say, the smoothed values go to the own block.
        output = lag.getOneMinusCoefficient() == 1.0 ? input : &ownBlock;
        sourceMuted = &s->getMutedFlag();
    }

    boundHook();
}

// Removes the link from all the arrays bind can have used, whatever the present flags say, because
// poly or voiceConstant may have changed since. It may be called on an unbound link; the change
// messages and the hook still follow.
void ModulationConnection::unbind()
{
    auto* t = target.get();
    auto* s = source.get();

    {
        const ModulationTarget::ScopedLinkChange change (t);

        if (t != nullptr)
        {
            t->getBlockConnections().removeAllInstancesOf (this);
            t->getVoiceConstantConnections().removeAllInstancesOf (this);
        }

        if (s != nullptr)
        {
            s->getMonoConnections().removeAllInstancesOf (this);
            s->getPolyConnections().removeAllInstancesOf (this);
            s->getVoiceConstantConnections().removeAllInstancesOf (this);
        }

        sourceMuted = nullptr;
    }

    // Messages and the hook come after the scope above, so the locks are held only while the
    // arrays change.
    if (t != nullptr)
        t->sendChangeMessage();

    if (s != nullptr)
        s->sendChangeMessage();

    unboundHook();
}

AudioItem* ModulationConnection::createCopy (AudioItemList* targetList, MorvHistory* history)
{
    auto* list = dynamic_cast<ModulationList*> (targetList != nullptr ? targetList : getOwningList());
    auto* s = source.get();

    if (list == nullptr || s == nullptr)
        return nullptr;

    // Mode 0 leaves the source element out of the XML, as the copy is made by the same source and
    // shares it.
    auto element = createXml (0);
    auto* copy = s->createConnection (target.get(), targetIndex);

    if (copy == nullptr)
        return nullptr;

    copy->readFromXml (*element, 0, history);
    // The new id is made after reading, so nothing restored from the XML can replace it. Entering
    // the list comes last, when the copy has its settings and name.
    copy->createNewId();
    copy->setName (copy->getName() + " copy");
    copy->setOwnerList (list, -1, history);
    return copy;
}

//==============================================================================
void ModulationConnection::setPoly (bool shouldBePoly)
{
    // The flag has to be set before refresh, because bind reads it to choose the arrays and the
    // input.
    poly = shouldBePoly;
    refresh();
    sendChangeMessage();
}

void ModulationConnection::setVoiceConstant (bool shouldBeVoiceConstant)
{
    voiceConstant = shouldBeVoiceConstant;
    refresh();
    sendChangeMessage();
}

void ModulationConnection::setHighlighted (bool shouldBeHighlighted)
{
    // An unchanged state sends nothing. Highlighting does not affect the signal path, so there is
    // no refresh here.
    if (highlighted == shouldBeHighlighted)
        return;

    highlighted = shouldBeHighlighted;

    if (auto* s = source.get())
        s->sendChangeMessage();

    if (auto* t = target.get())
        t->sendChangeMessage();

    sendChangeMessage();
}

//==============================================================================
void ModulationConnection::prepareToPlay (double sampleRate, int blockSize)
{
    // The own block may move: no block in flight may be reading it meanwhile.
    unbind();
    lag.setSampleRate (sampleRate);
    ownBlock.setSize (blockSize);
    // The next rendered block starts from its own first value instead of a state left from earlier
    // playback.
    lagPrimed = false;
    // Comes after setSampleRate, since bind decides from the lag's coefficient whether the own
    // block is the output.
    refresh();
}

// Runs a one-pole low-pass over the input, carrying its state from block to block. With c = 0.9, a
// state of 0 and an input of constant 1, the outputs are 0.1, 0.19, 0.271 and so on. It does
// nothing when the link hands its input on directly.
void ModulationConnection::renderLag (int numValues) noexcept
{
    if (output != &ownBlock || input == nullptr || input->data == nullptr || ownBlock.data == nullptr)
        return;

    // The coefficient grows with the lag and falls with the rate; held below 1, the filter
    // always settles (at 1 it would hold its state for ever, above 1 grow without bound).
    const double c = juce::jlimit (0.0, 0.9999, lag.getCoefficient());
    const double g = 1.0 - c;
    // The shortest of the request and the two blocks sets the length; values of the own block
    // beyond it are left as they were.
    const int m = juce::jmin (numValues, input->count, ownBlock.count);
    const double* x = input->data;
    double* y = ownBlock.data;

    if (m <= 0)
        return;

    // An unprimed filter starts at the first input, so its first output equals x[0] and there is
    // no glide up from zero. Reading x[0] relies on the length check above.
    double state = lagPrimed ? lagState : x[0];

    // In place when the link's own block is its input as well (a source that needs one).
    for (int k = 0; k < m; ++k)
    {
        state = g * x[k] + c * state;
        y[k] = state;
    }

    lagState = std::abs (state) < 1.0e-30 ? 0.0 : state;   // no denormals in the state
    lagPrimed = true;
}

// Undoes the addConnection calls of ownerListChanged. This membership is separate from the arrays
// that bind fills, so a link can be known to its ends while unbound.
void ModulationConnection::leaveConnectionArrays()
{
    if (auto* t = target.get())
        if (t->hasConnection (this))
            t->removeConnection (this);

    if (auto* s = source.get())
        if (s->hasConnection (this))
            s->removeConnection (this);
}

void ModulationConnection::releaseResources()
{
    leaveConnectionArrays();
    unbind();
}

void ModulationConnection::ownerListChanged (List* newOwner)
{
    AudioItem::ownerListChanged (newOwner);

    // Having no list and lying in the trash are treated alike: the ends forget the link. Entering
    // another list registers it with both again, which also covers a link brought back from the
    // trash.
    if (newOwner == nullptr || dynamic_cast<TrashList*> (newOwner) != nullptr)
    {
        releaseResources();
    }
    else
    {
        if (auto* s = source.get())
            s->addConnection (this);

        if (auto* t = target.get())
            t->addConnection (this);
    }

    refresh();
}

void ModulationConnection::aboutToBeTrashed (MorvHistory* history)
{
    AudioItem::aboutToBeTrashed (history);
    releaseResources();

    // A source for which isOwned holds follows its link into the trash, with the same history;
    // other sources stay where they are.
    if (auto* s = source.get())
        if (s->isOwned())
            s->moveToTrash (history);
}

void ModulationConnection::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Rebinds only when the change matters. Moving depth from 0.5 to 0.7 leaves a bound link
    // usable and, if the lag agrees too, returns here; moving it to 0 makes isUsable false, and
    // refresh takes the link out.
    if (isBound() == isUsable() && isSmoothing() == usesOwnBlock())
        return;

    refresh();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> ModulationConnection::createXml (int xmlMode)
{
    auto e = XmlAble::createXml();
    auto* s = source.get();

    // The id is written in every mode, empty when the source has gone; the full source element
    // further down is added only in modes other than 0 and 2.
    e->setAttribute ("sourceid", s != nullptr ? s->getIdText() : juce::String());
    lag.getLagParameter().addToParameterXml (*e, xmlMode, {});
    e->setAttribute ("poly", poly ? 1 : 0);
    e->setAttribute ("voiceconstant", voiceConstant ? 1 : 0);
    depth->addToParameterXml (*e, xmlMode, "modedepth");
    e->setAttribute ("stepping", xmlNumberText (stepping));
    e->setAttribute ("targetindex", targetIndex);
    e->setAttribute ("active", getStateFlag() ? 1 : 0);

    if (s != nullptr && xmlMode != 0 && xmlMode != 2)
        s->addToParentXml (*e->createNewChildElement ("source"), xmlMode);

    writeItemAttributes (*e);
    return e;
}

// Restores the settings but not the source: the id and source element in the XML are not read
// here, so the link keeps the ends it has. Missing attributes fall back to the defaults given, and
// without "active" the state flag is turned off.
void ModulationConnection::readFromXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    readItemAttributes (element);
    lag.getLagParameter().restoreFromParameterXml (element, xmlMode, history, {});
    poly = element.getBoolAttribute ("poly", false);
    voiceConstant = element.getBoolAttribute ("voiceconstant", false);
    depth->restoreFromParameterXml (element, xmlMode, history, "modedepth");
    stepping = element.getDoubleAttribute ("stepping", 0.0);
    targetIndex = element.getIntAttribute ("targetindex", 0);

    const bool active = element.getBoolAttribute ("active", false);

    if (active != getStateFlag())
        setStateFlag (active);

    // Once at the end, so that the link is bound with the complete set of restored values.
    refresh();
}
