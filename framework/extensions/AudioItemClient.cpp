#include "AudioItemClient.h"
#include "AudioItem.h"
#include "MorvHistory.h"

/** The undoable change of the item a client refers to. */
class AudioItemClient::ChangeItem : public juce::UndoableAction
{
public:
    ChangeItem (AudioItemClient* c, AudioItem* from, AudioItem* to)
        : client (c), oldItem (from), newItem (to), hadNewItem (to != nullptr) {}

    bool perform() override   { return apply (newItem, hadNewItem); }
    bool undo() override      { return apply (oldItem, oldItem != nullptr); }

private:
    bool apply (const juce::WeakReference<AudioItem>& target, bool wasGiven)
    {
        auto* c = client.get();

        if (c == nullptr || (wasGiven && target.get() == nullptr))
            return false;

        c->setItem (target.get());
        return true;
    }

    juce::WeakReference<AudioItemClient> client;
    juce::WeakReference<AudioItem> oldItem, newItem;
    bool hadNewItem;
};

AudioItemClient::~AudioItemClient()
{
    masterReference.clear();

    if (auto* i = item.get())
        i->removeClient (this);
}

AudioItem* AudioItemClient::getItem() const
{
    return item.get();
}

void AudioItemClient::setItem (AudioItem* newItem)
{
    if (auto* old = item.get())
        old->removeClient (this);

    item = newItem;
    referredId = newItem != nullptr ? newItem->getId() : juce::Uuid::null();

    if (newItem != nullptr)
        newItem->addClient (this);

    sendChangeMessage();
}

void AudioItemClient::itemChanged (AudioItem* changed, MorvHistory* history)
{
    if (changed == item.get())
        return;

    if (history != nullptr)
        history->perform (new ChangeItem (this, item.get(), changed));
    else
        setItem (changed);
}

void AudioItemClient::itemGone (AudioItem* gone)
{
    if (gone != nullptr && gone != item.get())
        return;

    item = nullptr;
    itemGoneHook();
    refresh();
    sendChangeMessage();
}

void AudioItemClient::writeXml (juce::XmlElement& element, int)
{
    element.setAttribute ("refid", referredId.toString());
}

void AudioItemClient::readXml (const juce::XmlElement& element, int, juce::UndoManager*)
{
    referredId = juce::Uuid (element.getStringAttribute ("refid", referredId.toString()));
}
