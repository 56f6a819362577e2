#pragma once

#include <JuceHeader.h>
#include "Resource.h"
#include "ClassMessageBroadcaster.h"
#include "ObjectInterfaces.h"
#include "XmlAble.h"

class AudioDataPart;

/** Something that needs the in-memory audio data of one file (or of one uid) and gets it
    from the resource pool, sharing it with every other client of the same file.

    Its element is the standard one ("type", "id"); when read, a child "audiodataclient"
    supplies either "path" (and "md5", which switches MD5 verification on) or "uid".
*/
class AudioDataClient : public ResourceClient,
                        public ClassMessageListener,
                        public FileReciever,
                        public virtual XmlAble,
                        public virtual juce::ChangeBroadcaster
{
    MORV_XMLABLE_TYPE ("AudioDataClient")

public:
    AudioDataClient();
    ~AudioDataClient() override;

    //==============================================================================
    /** A new AudioDataPart for the client's file when a registered format opens the file. */
    Resource* createResource() override;

    /** Takes an AudioDataPart of the client's file or uid; nullptr detaches the client. */
    bool acceptResource (Resource* resource) override;

    /** Does nothing. */
    void handleClassMessage (ClassMessageBroadcaster*, int) override {}

    /** False when MD5 verification is on and the file's content differs from the stored
        MD5; otherwise whether a registered audio format takes the file. */
    bool canReceiveFile (const juce::File& file) override;

    /** loadFile (file, true). */
    void receiveFile (const juce::File& file) override;

    /** The client's file. */
    juce::File getFile() override                        { return file; }

    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

    //==============================================================================
    /** Points the client at a file: a missing file is queued on the list of missing files;
        an existing one gets its MD5 computed and, when request is set, is asked of the pool.
        Nothing happens for the current file. */
    void loadFile (const juce::File& newFile, bool request);

    /** An undoable change of the client's file (performing loads the new file, undoing the
        old one, each with a request). */
    class FileChange : public juce::UndoableAction
    {
    public:
        FileChange (AudioDataClient& client, const juce::File& newFile);
        bool perform() override;
        bool undo() override;

    private:
        juce::WeakReference<AudioDataClient> client;
        juce::File oldFile, newFile;
    };

    //==============================================================================
    const juce::String& getMD5() const noexcept          { return md5; }
    const juce::Uuid& getUid() const noexcept            { return uid; }
    bool isVerifyingMD5() const noexcept                 { return verifyMD5; }
    void setVerifyMD5 (bool shouldVerify) noexcept       { verifyMD5 = shouldVerify; }
    bool isNoSamplesNeeded() const noexcept              { return noSamplesNeeded; }
    void setNoSamplesNeeded (bool noSamples) noexcept    { noSamplesNeeded = noSamples; }

    /** The current part, or nullptr. */
    AudioDataPart* getPart() const;

    /** The current part's left and right channel (both the first for a mono part). */
    const float* getLeft() const;
    const float* getRight() const;

    /** The lock held while the current part changes. */
    juce::CriticalSection& getLock() noexcept            { return lock; }

private:
    juce::File file;
    juce::String md5;
    juce::Uuid uid { juce::Uuid::null() };
    bool verifyMD5 = false;
    bool noSamplesNeeded = false;
    AudioDataPart* part = nullptr;
    const float* left = nullptr;
    const float* right = nullptr;
    juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioDataClient)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDataClient)
};
