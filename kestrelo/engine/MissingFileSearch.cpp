/*
 * Walks folder trees on a background thread to find items by name and reports back on the message
 * thread. start ends any earlier search, stores the request and callbacks, then launches run,
 * which hands the walk to find. Both threads share generation and searching: a message carries the
 * generation it was posted under and is dropped on arrival once either has moved on. find touches
 * neither of them; it gets its stop test and progress hook as arguments.
 */
#include "MissingFileSearch.h"
#include <set>
#include <utility>

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <sys/stat.h>
#endif

namespace
{
    /** What an item is on disk, whatever path leads to it. */
    using Identity = std::pair<juce::uint64, juce::uint64>;

    /** The identity of the item a path names (links followed), its kind, and whether it
        could be read at all. */
    bool identify (const juce::String& path, Identity& identity, bool& isFolder)
    {
       #if JUCE_WINDOWS
        const juce::File f (path);

        if (! f.exists())
            return false;

        isFolder = f.isDirectory();
        // With no device and inode numbers here, the link target's lower-cased path stands in: its
        // hash and length form the pair, so spellings differing only in case are one item.
        const auto text = f.getLinkedTarget().getFullPathName().toLowerCase();
        identity = { (juce::uint64) text.hashCode64(), (juce::uint64) text.length() };
        return true;
       #else
        struct stat info;

        // stat follows links, so a link whose target is gone fails here and counts as unreadable.
        if (stat (path.toRawUTF8(), &info) != 0)
            return false;

        isFolder = S_ISDIR (info.st_mode);
        // Inode numbers are unique only within one file system, hence the device number beside
        // them.
        identity = { (juce::uint64) info.st_dev, (juce::uint64) info.st_ino };
        return true;
       #endif
    }

    /** The names of the entries of a folder (without "." and ".."), each with whether it
        may be a folder (a link or an entry of unknown kind may lead to one). */
    template <typename Visit>
    void forEachEntry (const juce::String& folder, const std::function<bool()>& shouldStop, Visit&& visit)
    {
       #if JUCE_WINDOWS
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (folder), false, "*",
                                                                juce::File::findFilesAndDirectories))
        {
            if (shouldStop())
                return;

            // Plain files are passed as possible folders too; find drops them when it takes them
            // up and identify says otherwise.
            visit (entry.getFile().getFileName(), true);
        }
       #else
        auto* dir = opendir (folder.toRawUTF8());

        if (dir == nullptr)
            return;

        while (auto* entry = readdir (dir))
        {
            // Leaves the loop rather than the function, so that closedir still runs.
            if (shouldStop())
                break;

            const char* name = entry->d_name;

            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;

            const bool mayBeFolder = entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            visit (juce::String (juce::CharPointer_UTF8 (name)), mayBeFolder);
        }

        closedir (dir);
       #endif
    }

    juce::String childPath (const juce::String& folder, const juce::String& name)
    {
        // A root already ends with the separator: "/" and "a" give "/a", while "/m" and "a" give
        // "/m/a".
        return folder.endsWithChar (juce::File::getSeparatorChar()) ? folder + name
                                                                   : folder + juce::File::getSeparatorString() + name;
    }
}

//==============================================================================
MissingFileSearch::MissingFileSearch()
    : juce::Thread ("kestrelo missing-file search")
{
}

MissingFileSearch::~MissingFileSearch()
{
    // The thread must end before the members it reads go away; clearing the reference then turns
    // messages still queued into no-ops.
    cancel();
    masterReference.clear();
}

void MissingFileSearch::start (const Request& r, std::function<void (int)> onProgress,
                               std::function<void (const Hits&, int)> onDone)
{
    // run reads request without a lock, so the old thread has to be stopped before the members
    // below are replaced.
    cancel();

    request = r;
    progressCallback = std::move (onProgress);
    doneCallback = std::move (onDone);
    searching = true;
    // Raised before the thread starts, because run takes its own number from it.
    ++generation;
    startThread();
}

void MissingFileSearch::cancel()
{
    // Invalidates messages already queued, which stopping the thread alone would not do; the wait
    // for run is limited to ten seconds.
    ++generation;
    searching = false;
    stopThread (10000);
}

void MissingFileSearch::run()
{
    const int mine = generation.load();
    const juce::WeakReference<MissingFileSearch> self (this);
    juce::uint32 lastPost = 0;   // the first folder is told at once

    auto post = [self, mine] (std::function<void (MissingFileSearch&)> what)
    {
        juce::MessageManager::callAsync ([self, mine, what]
        {
            // Tested on the message thread at delivery, since the object may have been deleted or
            // the search replaced after posting.
            if (auto* s = self.get(); s != nullptr && s->generation.load() == mine && s->searching.load())
                what (*s);
        });
    };

    int walked = 0;
    auto hits = find (request, [this] { return threadShouldExit(); }, [&] (int numWalked)
    {
        // Called on the search thread for each folder walked, without the throttling below.
        if (walkObserver != nullptr)
            walkObserver (numWalked);

        const auto now = juce::Time::getMillisecondCounter();

        // At most one progress message per 50 ms: after a post at 1000, a folder at 1030 is silent
        // and one at 1050 is reported. The unsigned difference survives the counter's wrap-around.
        if (lastPost == 0 || now - lastPost >= 50)
        {
            // Zero means nothing posted yet, so a clock reading of 0 is stored as 1.
            lastPost = juce::jmax ((juce::uint32) 1, now);
            post ([numWalked] (MissingFileSearch& s) { if (s.progressCallback != nullptr) s.progressCallback (numWalked); });
        }
    }, walked);

    // A stopped search discards its partial hits and never reaches doneCallback.
    if (threadShouldExit())
        return;

    post ([found = std::move (hits), walked] (MissingFileSearch& s)
    {
        // Cleared first, so code run by the callback already finds the search ended.
        s.searching = false;

        if (s.doneCallback != nullptr)
            s.doneCallback (found, walked);
    });
}

//==============================================================================
MissingFileSearch::Hits MissingFileSearch::find (const Request& request, const std::function<bool()>& shouldStop,
                                                 const std::function<void (int)>& folderWalked, int& numFoldersWalked)
{
    Hits hits;
    numFoldersWalked = 0;
    const bool caseSensitive = juce::File::areFileNamesCaseSensitive();

    // Names as compared, to the names asked for.
    std::map<juce::String, juce::String> wanted;

    for (auto& name : request.names)
        if (name.isNotEmpty())
            wanted[caseSensitive ? name : name.toLowerCase()] = name;

    // Without a usable name no folder is opened and the count stays 0.
    if (wanted.empty())
        return hits;

    std::set<Identity> foldersSeen;
    // Kept per wanted name: a file reached through two links of the same name is one hit.
    std::map<juce::String, std::set<Identity>> itemsSeen;
    juce::StringArray pending;

    // Filled backwards because folders are taken from the end: for A, B the stack is B, A.
    // Subfolders a1, a2 of A go on top the same way, giving A, a1, a2, B.
    for (int i = request.folders.size(); --i >= 0;)
        if (juce::File::isAbsolutePath (request.folders[i]))
            pending.add (juce::File (request.folders[i]).getFullPathName());

    // Depth first, each folder once by identity.
    while (! pending.isEmpty() && ! shouldStop())
    {
        const auto folder = pending[pending.size() - 1];
        pending.remove (pending.size() - 1);

        Identity identity;
        bool isFolder = false;

        // The order matters: only a readable folder enters foldersSeen, and a failed insert means
        // it was walked before, which ends loops made by links.
        if (! identify (folder, identity, isFolder) || ! isFolder || ! foldersSeen.insert (identity).second)
            continue;

        juce::StringArray subfolders;

        forEachEntry (folder, shouldStop, [&] (const juce::String& name, bool mayBeFolder)
        {
            const auto key = caseSensitive ? name : name.toLowerCase();
            const auto match = wanted.find (key);
            const auto path = childPath (folder, name);

            if (match != wanted.end())
            {
                Identity item;
                bool itemIsFolder = false;

                // A broken link, or an item gone meanwhile, is no hit.
                if (identify (path, item, itemIsFolder) && itemsSeen[match->second].insert (item).second)
                    hits[match->second].add (juce::File (path));
            }

            // Whether it is a folder, and one not walked yet, is found when it is taken up.
            if (mayBeFolder && request.includeSubfolders)
                subfolders.add (path);
        });

        // Walked in the order listed.
        for (int i = subfolders.size(); --i >= 0;)
            pending.add (subfolders[i]);

        ++numFoldersWalked;

        if (folderWalked != nullptr)
            folderWalked (numFoldersWalked);
    }

    return hits;
}
