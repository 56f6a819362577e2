#pragma once

#include <JuceHeader.h>
#include <functional>
#include <map>

/** Looks for files of given names in a list of folders, for the relocation of missing files,
    on a thread of its own so that the program keeps answering while a large tree is walked.

    The walk visits each folder once, by what it is on disk (device and inode), however many
    links or listed folders lead to it, so a link into a folder it is already in ends nothing
    but that branch; a file reached twice (through links, hard links or two listed folders)
    counts once. Names are compared as the file system does, exactly: no character is a
    pattern. What is found are the files and folders called by one of the names directly in a
    listed folder, or anywhere below it when the search includes subfolders.
*/
class MissingFileSearch : private juce::Thread
{
public:
    /** What to look for. */
    struct Request
    {
        juce::StringArray folders, names;
        bool includeSubfolders = false;
    };

    /** Per name asked for, the distinct items found with it, in the order found. */
    using Hits = std::map<juce::String, juce::Array<juce::File>>;

    MissingFileSearch();

    /** Stops a search that still runs; its callbacks are never called. */
    ~MissingFileSearch() override;

    /** Starts a search (one that still runs is stopped first, and its callbacks are dropped).
        On the message thread, onProgress is told now and then how many folders were walked,
        and onDone gets the hits once the walk has ended. */
    void start (const Request& request, std::function<void (int)> onProgress,
                std::function<void (const Hits&, int)> onDone);

    /** Stops the search; its callbacks are not called any more. */
    void cancel();

    /** True from start until onDone was called or the search was cancelled (on any thread). */
    bool isSearching() const noexcept                    { return searching.load(); }

    /** Told on the search's own thread after each folder, with the number walked so far, for
        a caller that must know how far the walk is at this moment (set before start). */
    void setWalkObserver (std::function<void (int)> observer) { walkObserver = std::move (observer); }

    /** The walk itself, on the calling thread: shouldStop is asked between the entries of a
        folder, folderWalked after each folder with the number walked so far. */
    static Hits find (const Request& request, const std::function<bool()>& shouldStop,
                      const std::function<void (int)>& folderWalked, int& numFoldersWalked);

private:
    void run() override;

    Request request;
    std::function<void (int)> progressCallback;
    std::function<void (const Hits&, int)> doneCallback;
    std::function<void (int)> walkObserver;
    std::atomic<int> generation { 0 };
    std::atomic<bool> searching { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MissingFileSearch)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MissingFileSearch)
};
