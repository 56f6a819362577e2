#pragma once

#include <JuceHeader.h>
#include <functional>
#include <set>
#include <sqlite3.h>

class SQLLiteDB;

/** The writes that change the tag library: adding audio files (whole folders too) with the
    tags they are to carry, taking in one dropped file, ratings, giving and taking one tag,
    and removing assignments whose file or tag is gone; and the reading of the tags.

    Every operation that writes is one write transaction on a connection of its own on the
    database's file and answers whether it reached the file. When it did not (the disk is
    full, the file is read-only, another program holds the lock past the busy timeout), the
    transaction is rolled back, nothing of it is stored, and the caller leaves what it shows
    as it was. Values from outside (paths, names, type texts) only ever go in as bound values.
*/
class LibraryEdits
{
public:
    /** An audio file found for adding: its file name with extension, the name of the audio
        format that reads it and its full path. */
    struct CollectedFile
    {
        juce::String name, type, path;
    };

    /** The name of the audio format that reads a file, empty when none does. */
    using FormatNamer = std::function<juce::String (const juce::File&)>;

    /** Walks folders and files and collects the audio files among them.

        Folders are walked to any depth, depth first, hidden entries included. A folder is
        entered at most once per walk, however it is reached (through a symbolic link, a
        second path given for it, a link that points back up the tree): folders are known
        by their canonical path. A file reached twice is collected once.
    */
    class FileCollector
    {
    public:
        explicit FileCollector (FormatNamer formatNamer);

        /** Collects the file, or the audio files under the folder. */
        void collect (const juce::File& fileOrFolder);

        /** The files collected so far, in the order they were found. */
        juce::OwnedArray<CollectedFile>& getFiles() noexcept { return files; }

        /** The number of folders entered. */
        int getNumFoldersWalked() const noexcept         { return numFolders; }

    private:
        void walk (const juce::File& folder);
        void addFile (const juce::File& file);

        FormatNamer formatNamer;
        std::set<std::string> visitedFolders, collectedPaths;
        juce::OwnedArray<CollectedFile> files;
        int numFolders = 0;
    };

    /** A file that addFiles put into the library (or found there already). */
    struct AddedFile
    {
        int id = 0;
        double quality = 0.0;          ///< the stored rating (0 for a file without one)
        juce::String type;             ///< the stored type text
        bool wasKnown = false;         ///< the path had a row already (it is undeleted)
        juce::Array<int> tags;         ///< a known file: every tag it carries now, ascending
    };

    /** Adds the files, from the last collected to the first, and gives each the tags, in one
        transaction: a path that has a row keeps its row, id, name, type and rating and is
        only marked not deleted; a new path gets a row with its name, path and type, no
        rating (NULL) and no date. A known file's entry lists the tags it carries afterwards
        (those it had and the given ones); a new file carries the given tags alone. On success
        added holds one entry per file, in that order.
        False (and nothing stored, added left empty) when the transaction failed. */
    static bool addFiles (SQLLiteDB& database, const juce::OwnedArray<CollectedFile>& files,
                          const juce::Array<int>& tagIds, juce::Array<AddedFile>& added);

    /** Takes in one file dropped on a tag, in one transaction: a new path gets a row (rating
        -1, the current time); a row marked deleted loses its old assignments, is undeleted
        and takes the given type and name; a row in use keeps everything. Then the first tag
        is given to it. Answers the file's id, or -1 when nothing was stored. */
    static int importFile (SQLLiteDB& database, const juce::String& name, const juce::String& type,
                           const juce::String& path, const juce::Array<int>& tagIds);

    /** Writes the rating to the files, from the last id to the first, in one transaction.
        True when stored. */
    static bool setQuality (SQLLiteDB& database, const juce::Array<int>& fileIds, double quality);

    /** Gives the tag to the files (a file that has it already keeps its one assignment);
        true when stored. */
    static bool assignTag (SQLLiteDB& database, const juce::Array<int>& fileIds, int tagId);

    /** Takes the tag from the files; true when stored. */
    static bool unassignTag (SQLLiteDB& database, const juce::Array<int>& fileIds, int tagId);

    /** Gives every tag to every file, in one transaction; true when stored. */
    static bool assignTags (SQLLiteDB& database, const juce::Array<int>& fileIds, const juce::Array<int>& tagIds);

    /** Gives a row a new path (a relocated file); true when stored. Fails when another row
        has that path already. */
    static bool setPath (SQLLiteDB& database, int fileId, const juce::String& path);

    /** Removes the assignments of tags or files that have no row at all (rows only marked
        deleted keep theirs); true when it ran. */
    static bool cleanupOrphans (SQLLiteDB& database);

    /** One row of the tags table. */
    struct TagRow
    {
        int col = 0;
        juce::String name;
        int id = 0;
        int sort = 0;
    };

    /** The tags not marked deleted, from the highest sort value to the lowest. False when
        the query failed (rows is then empty). */
    static bool readTags (SQLLiteDB& database, juce::Array<TagRow>& rows);

    //==============================================================================
    /** The text with every single quote doubled, for an SQL string literal. */
    static juce::String quoteSqlText (const juce::String& text);

    /** A rating as written into SQL texts: the shortest decimal form with at most six
        significant digits, a point as separator (1/3 gives 0.333333). */
    static juce::String formatQuality (double quality);

    /** The canonical path of an existing folder or file (links resolved), or the full path
        when it cannot be resolved. */
    static std::string canonicalPath (const juce::File& file);
};
