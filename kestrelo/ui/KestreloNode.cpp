#include "KestreloNode.h"

KestreloNode::KestreloNode()
    : AudioNode (juce::Uuid()),
      Kestrelo()
{
    outputPort.reset (createAudioPort (false, 1));

    auto& buffer = outputPort->getBuffer();
    buffer.setNumChannels (2);
    buffer.ensureChannelRecords();

    // The table of channel pointers is sized here, so the audio thread never grows it.
    buffer.refreshChannelPointers();

    setOwnerList (nullptr, -1, nullptr);
    refreshConnections();
    SimpleNamableObject::setName ("Kestrelo", false);

    // createAudioPort entered the port among the audio outputs, where the render engine
    // finds it.
    addAudioOutput (outputPort.get());

    registerFileTypes();
}

KestreloNode::~KestreloNode()
{
    removePort (outputPort.get());
    outputPort.reset();
}

void KestreloNode::prepareToPlay (double newSampleRate, int newBlockSize)
{
    getPlayer().prepare (newSampleRate, newBlockSize);
}

void KestreloNode::process()
{
    auto& buffer = outputPort->getBuffer();
    const int n = buffer.getNumSamples();

    // Grows the table only when the port has more channels than it holds (never for two).
    buffer.refreshChannelPointers();

    // Both channels go to the host after the block, whatever the player does.
    for (int c = 0; c < juce::jmin (2, buffer.getNumChannelRecords()); ++c)
        ++buffer.getChannel (c)->writeCount;

    const int numChannels = juce::jmin (buffer.getNumChannels(), buffer.getPointerCapacity());

    if (n <= 0 || numChannels <= 0)
        return;

    for (int c = 0; c < numChannels; ++c)
        if (buffer.getChannel (c)->data == nullptr)
            return;

    auto block = buffer.getAsAudioBuffer();
    block.clear();
    getPlayer().renderNextBlock (block);
}

//==============================================================================
bool KestreloNode::Factory::canCreateFrom (const juce::XmlElement& element)
{
    return element.getTagName() == RoutingNode::getStaticTypeName().toLowerCase();
}

XmlAbleFactoryProduct* KestreloNode::Factory::createObject()
{
    return new KestreloNode();
}

RoutingNode* KestreloNode::Factory::createTyped (const juce::XmlElement* element)
{
    return dynamic_cast<KestreloNode*> (create (element));
}
