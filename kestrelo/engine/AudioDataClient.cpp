/*
 * Ties a client to an audio file and to the samples loaded from it. loadFile and readXml record
 * which file or uid is wanted, createResource makes an AudioDataPart for the file, and
 * acceptResource takes a part only if it matches that file or uid. The part and its channel
 * pointers are shared under one lock, so they change together.
 */
#include "AudioDataClient.h"
#include "AudioDataPart.h"
#include "AudioFormatsSeam.h"
#include "MissingFileQueue.h"

AudioDataClient::AudioDataClient() = default;

AudioDataClient::~AudioDataClient()
{
    masterReference.clear();
}

Resource* AudioDataClient::createResource()
{
    if (! file.existsAsFile())
        return nullptr;

    // The reader is opened only to learn whether a registered format can read the file, and is
    // discarded on return.
    std::unique_ptr<juce::AudioFormatReader> probe (getRegisteredAudioFormats().createReaderFor (file));

    if (probe == nullptr)
        return nullptr;

    return new AudioDataPart (file);
}

bool AudioDataClient::acceptResource (Resource* offered)
{
    if (offered == nullptr)
    {
        {
            const juce::ScopedLock sl (lock);
            part = nullptr;
            left = right = nullptr;
        }

        // Sent after the lock is released, so it is not held while the change is announced.
        sendChangeMessage();
        return true;
    }

    auto* candidate = dynamic_cast<AudioDataPart*> (offered);

    if (candidate == nullptr)
        return false;

    // An unset file and a null uid match nothing; otherwise a part without either would fit a
    // client that wants nothing.
    const bool sameFile = file != juce::File() && candidate->getFile() == file;
    const bool sameUid = ! uid.isNull() && candidate->getUid() == uid;

    if (! sameFile && ! sameUid)
        return false;

    {
        const juce::ScopedLock sl (lock);
        // The client's lock is taken first, then the part's; code that needs both must keep this
        // order.
        const juce::ScopedLock partLock (candidate->getLock());
        part = candidate;
        const auto& samples = candidate->getSamples();
        left = samples.getNumChannels() > 0 ? samples.getReadPointer (0) : nullptr;
        // Mono samples serve both sides; without channels both pointers are null.
        right = samples.getNumChannels() > 1 ? samples.getReadPointer (1) : left;
    }

    sendChangeMessage();
    return true;
}

AudioDataPart* AudioDataClient::getPart() const
{
    const juce::ScopedLock sl (lock);
    return part;
}

const float* AudioDataClient::getLeft() const
{
    const juce::ScopedLock sl (lock);
    return left;
}

const float* AudioDataClient::getRight() const
{
    const juce::ScopedLock sl (lock);
    return right;
}

bool AudioDataClient::canReceiveFile (const juce::File& f)
{
    if (verifyMD5 && juce::MD5 (f).toHexString() != md5)
        return false;

    return getRegisteredAudioFormats().findFormatForFileExtension (f.getFileExtension()) != nullptr;
}

void AudioDataClient::receiveFile (const juce::File& f)
{
    loadFile (f, true);
}

void AudioDataClient::loadFile (const juce::File& newFile, bool request)
{
    if (newFile == file)
        return;

    // The file now identifies the resource, so a part that matches only the former uid is refused.
    uid = juce::Uuid::null();
    file = newFile;

    if (! file.existsAsFile())
    {
        queueMissingFile (this, file);
        return;
    }

    md5 = juce::MD5 (file).toHexString();

    if (request)
        requestResource();
}

void AudioDataClient::readXml (const juce::XmlElement& element, int, juce::UndoManager*)
{
    auto* data = element.getChildByName ("audiodataclient");

    if (data == nullptr)
        return;

    if (data->hasAttribute ("path"))
    {
        const auto path = data->getStringAttribute ("path");

        // A path that is not absolute names no file.
        loadFile (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File(), false);

        if (data->hasAttribute ("md5"))
        {
            // Must follow loadFile, which stores the checksum of the file it finds; the saved one
            // replaces it and is what canReceiveFile compares with from now on.
            md5 = data->getStringAttribute ("md5");
            verifyMD5 = true;
        }
    }
    else
    {
        uid = juce::Uuid (data->getStringAttribute ("uid"));
    }
}

//==============================================================================
AudioDataClient::FileChange::FileChange (AudioDataClient& c, const juce::File& f)
    : client (&c), oldFile (c.getFile()), newFile (f)
{
}

// Also serves as redo. The old file was read when the action was constructed, so the action must
// be made before the file changes.
bool AudioDataClient::FileChange::perform()
{
    if (auto* c = client.get())
    {
        c->loadFile (newFile, true);
        return true;
    }

    return false;
}

bool AudioDataClient::FileChange::undo()
{
    if (auto* c = client.get())
    {
        c->loadFile (oldFile, true);
        return true;
    }

    return false;
}
