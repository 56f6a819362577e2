/*
 * Keeps a current preset, a last file path and snapshots in step with preset files, the listeners
 * that apply presets and an undo history. A file picked from the menu, a dialog or by a step to
 * its neighbour goes through readPresetFile, which checks it, to applyPreset, which stores the
 * preset, sets the last file and tells the listeners. The preset source works the other way: it
 * makes the preset that is saved, written to XML, kept as a snapshot or compared with the last
 * file. That comparison is cached until changed drops it. Menu and dialog callbacks hold the list
 * weakly.
 */
#include "PresetListBase.h"
#include "DataFolders.h"
#include "DialogService.h"
#include "MorvHistory.h"
#include "SimpleTaggedItem.h"
#include "SVGIcon.h"
#include "TarrowLookColours.h"
#include <filesystem>
#include <set>
#include <vector>

namespace
{
    std::filesystem::path toPath (const juce::File& file)
    {
        return std::filesystem::path (file.getFullPathName().toStdString());
    }

    /** True for an existing regular file (no folder, device, pipe or socket: reading one of
        those could block or never end). Links are followed. */
    bool isRegularFile (const juce::File& file)
    {
        if (file.getFullPathName().isEmpty())
            return false;

        // The overload with an error code reports a path that cannot be examined through error
        // instead of throwing.
        std::error_code error;
        return std::filesystem::is_regular_file (toPath (file), error) && ! error;
    }

    /** A path from outside (a host's state, a preset file) that may be parsed: an absolute
        path of an existing regular ".xml" file. */
    bool isReadablePresetPath (const juce::String& path)
    {
        // Tested before a File is made from the text, as juce::File expects an absolute path and
        // asserts on a relative one in debug builds.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return false;

        const juce::File file (path);
        return file.hasFileExtension (".xml") && isRegularFile (file);
    }

    /** The root element of an XML file without its children, or nullptr. */
    std::unique_ptr<juce::XmlElement> parseRoot (const juce::File& file)
    {
        // With true the parser reads the outer element alone, so a menu over many files does not
        // parse each preset in full.
        juce::XmlDocument document (file);
        return document.getDocumentElement (true);
    }

    juce::String folderKey (const juce::File& folder)
    {
        // Two links to one folder give the same key. Where the path cannot be resolved, the plain
        // full path still serves as a key.
        std::error_code error;
        auto canonical = std::filesystem::canonical (toPath (folder), error);
        return error ? folder.getFullPathName() : juce::String (canonical.string());
    }

    std::unique_ptr<juce::Drawable> menuIcon (const juce::String& name)
    {
        auto icon = createSpriteDrawable (SVGIcon::getInstance(), name,
                                          (float) TarrowLookColours::unit, TarrowLookColours::white());

        // Named after the icon, so that what a menu item shows can be told.
        if (icon != nullptr)
            icon->setName (name);

        return icon;
    }

    /** The text of a preset file's menu item: "presetName", else "name", else the file name. */
    juce::String menuText (const juce::XmlElement& root, const juce::File& file)
    {
        auto text = root.getStringAttribute ("presetName");

        if (text.isEmpty())
            text = root.getStringAttribute ("name");

        return text.isNotEmpty() ? text : file.getFileNameWithoutExtension();
    }

    /** A preset without the attributes that do not count as its state when compared with
        the file it came from. */
    void removeFileAttributes (juce::XmlElement& preset)
    {
        // savePresetFile writes the file's name into "presetName", so a preset fresh from the
        // source could differ from its own file by that attribute alone.
        preset.removeAttribute ("version");
        preset.removeAttribute ("presetName");
    }
}

//==============================================================================
/** One walk over a preset folder tree into a menu and a path list. Each folder is entered
    once (by its canonical path, so linked folders that lead back are not walked again) and
    no deeper than maxDepth; entries are taken in name order. */
class PresetListBase::FolderScan
{
public:
    FolderScan (PresetListBase& l, juce::StringArray& p)
        : list (l), paths (p)
    {
        // The comparison with the last file reads that file and asks the source for a preset, so
        // it is made once here and not for each item. Without a current preset no item gets a
        // mark.
        if (list.currentPreset != nullptr)
        {
            lastFile = list.getLastFile();
            matches = list.matchesLastFile();
            markLastFile = true;
        }
    }

    juce::PopupMenu scan (const juce::File& folder)
    {
        // The visited folders are forgotten between the roots, but the path list goes on, so item
        // numbers continue from one root to the next.
        visited.clear();
        return scan (folder, 0);
    }

    static constexpr int maxDepth = 16;

private:
    juce::PopupMenu scan (const juce::File& folder, int depth)
    {
        juce::PopupMenu menu;

        // The insertion stands last: a folder turned away for its depth is not marked as visited
        // and can still be entered by a shorter way.
        if (depth > maxDepth || ! folder.isDirectory() || ! visited.insert (folderKey (folder)).second)
            return menu;

        struct Entry { juce::File file; bool isFolder; };
        std::vector<Entry> entries;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                                  juce::File::findFilesAndDirectories))
            entries.push_back ({ entry.getFile(), entry.isDirectory() });

        // The file system's order is arbitrary: the menu and previous/next follow the names.
        std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
        {
            const auto nameA = a.file.getFileName(), nameB = b.file.getFileName();
            // Natural order puts "lead 2" before "lead 10". Names that it holds equal, such as two
            // that differ in case, are settled by the plain comparison, so the order does not
            // depend on the file system.
            const auto natural = nameA.compareNatural (nameB);
            return natural != 0 ? natural < 0 : nameA.compare (nameB) < 0;
        });

        for (const auto& entry : entries)
        {
            if (entry.isFolder)
            {
                auto sub = scan (entry.file, depth + 1);

                // Folders without a single fitting preset, at any level walked below them, do not
                // appear in the menu.
                if (sub.getNumItems() > 0)
                    menu.addSubMenu (entry.file.getFileName(), std::move (sub));
            }
            else if (entry.file.hasFileExtension (".xml") && isRegularFile (entry.file))
            {
                auto root = parseRoot (entry.file);

                if (root == nullptr || ! list.belongsToList (*root))
                    continue;

                const auto path = entry.file.getFullPathName();
                paths.add (path);

                juce::PopupMenu::Item item (menuText (*root, entry.file));
                // The path has just been added, so the first item gets 1 and item i belongs to
                // paths[i - 1]. The number 0 stays free, since a popup menu answers 0 when it is
                // dismissed.
                item.itemID = paths.size();
                item.isEnabled = true;

                // "checked" means that the source's state still equals the file, "semiChecked"
                // that it differs or could not be compared.
                if (markLastFile && path.equalsIgnoreCase (lastFile))
                    item.image = menuIcon (matches ? "checked" : "semiChecked");

                menu.addItem (std::move (item));
            }
        }

        return menu;
    }

    PresetListBase& list;
    juce::StringArray& paths;
    std::set<juce::String> visited;
    juce::String lastFile;
    bool matches = false, markLastFile = false;
};

//==============================================================================
PresetListBase::PresetListBase (const juce::String& presetType, const juce::String& presetFolder)
    : type (presetType), folder (presetFolder)
{
}

PresetListBase::PresetListBase() = default;

PresetListBase::~PresetListBase()
{
    // Weak references turn null before the members go, so a menu or dialog callback that outlives
    // the list finds nullptr.
    masterReference.clear();
    currentPreset.reset();
    snapshots.clear();
}

juce::File PresetListBase::getFactoryPresetFolder() const
{
    return getCommonDataFolder().getChildFile (folderPrefix).getChildFile (folder);
}

juce::File PresetListBase::getUserPresetFolder() const
{
    return getUserDataFolder().getChildFile (folderPrefix).getChildFile (folder);
}

juce::String PresetListBase::getLastFile()
{
    // Asking for the path can change the list: while none is set, an existing factory "init.xml"
    // becomes the last file, and setLastFile then sends a change message.
    if (lastFile.isEmpty())
    {
        const auto init = getFactoryPresetFolder().getChildFile ("init.xml");

        if (init.existsAsFile())
            setLastFile (init.getFullPathName());
    }

    return lastFile;
}

juce::String PresetListBase::getPresetDisplayName() const
{
    if (currentPreset != nullptr)
    {
        // "name" goes before "presetName" here, the opposite of the order in menuText, so the
        // display name and the menu item of one preset can differ.
        for (auto* attribute : { "name", "presetName" })
        {
            auto name = currentPreset->getStringAttribute (attribute);

            if (name.isNotEmpty())
                return name;
        }
    }

    return "(select " + type + " preset)";
}

//==============================================================================
void PresetListBase::setPresetSource (PresetSource* newSource)
{
    if (presetSource != newSource)
    {
        presetSource = newSource;
        // The cached match was worked out with the former source's state.
        matchCache = -1;
    }
}

PresetSource* PresetListBase::getPresetSource() const
{
    if (presetSource != nullptr)
        return presetSource;

    // With no source set, the first listener serves if it is a PresetSource too, and the cast
    // gives nullptr if it is not. This is why adding or removing a listener drops the cached
    // match.
    if (! listeners.isEmpty())
        return dynamic_cast<PresetSource*> (listeners.getFirst());

    return nullptr;
}

void PresetListBase::addListener (PresetListListener* listener)
{
    if (listener != nullptr && listeners.addIfNotAlreadyThere (listener))
        matchCache = -1;
}

void PresetListBase::removeListener (PresetListListener* listener)
{
    const auto index = listeners.indexOf (listener);

    if (index >= 0)
    {
        listeners.remove (index);
        matchCache = -1;
    }
}

//==============================================================================
void PresetListBase::setCurrentPreset (std::unique_ptr<Preset> newPreset)
{
    // Replaces and frees the former preset, so pointers to it, such as the one savePresetFile
    // returned, end here. Listeners are not told; applyPreset does that.
    currentPreset = std::move (newPreset);
    changed();
}

void PresetListBase::setLastFile (const juce::String& newPath)
{
    if (lastFile != newPath)
    {
        lastFile = newPath;
        changed();
    }
}

void PresetListBase::changed()
{
    // Dropped before the message goes out, so that whoever answers it by asking matchesLastFile
    // gets a new comparison.
    matchCache = -1;
    sendChangeMessage();
}

void PresetListBase::changeListenerCallback (juce::ChangeBroadcaster*)
{
    changed();
}

bool PresetListBase::belongsToList (const juce::XmlElement& root) const
{
    // A list without a type has no files (every element without a "type" would match it).
    return type.isNotEmpty()
        && (root.getStringAttribute ("type").equalsIgnoreCase (type)
            || root.getTagName().equalsIgnoreCase (type));
}

//==============================================================================
bool PresetListBase::matchesLastFile()
{
    // The cache holds -1 for not known, 0 for different and 1 for equal. A comparison that could
    // not be made is kept as 0 as well, until something resets it.
    if (matchCache != -1)
        return matchCache == 1;

    bool matches = false;
    // Fetched before the result is stored, as getLastFile may call changed, which would wipe the
    // cache again.
    const auto path = getLastFile();
    auto* source = getPresetSource();

    if (source != nullptr && isReadablePresetPath (path))
    {
        auto fromFile = createPresetFromFile (juce::File (path));
        auto fromSource = source->createPreset (this, 1);

        if (fromFile != nullptr && fromSource != nullptr)
        {
            // Both sides are presets made for this comparison, so taking attributes away touches
            // neither the current preset nor the file.
            removeFileAttributes (*fromFile);
            removeFileAttributes (*fromSource);
            matches = fromFile->isEquivalentTo (*fromSource);
        }
    }

    matchCache = matches ? 1 : 0;
    return matches;
}

//==============================================================================
juce::PopupMenu PresetListBase::buildPresetMenu (juce::StringArray& paths)
{
    paths.clear();
    FolderScan scan (*this, paths);

    // The user folder is walked first although its submenu is added second. With 3 user and 2
    // factory presets the user items are 1 to 3 and the factory items 4 and 5, and a step forward
    // from the last user preset leads to the first factory one.
    auto user = scan.scan (getUserPresetFolder());
    auto factory = scan.scan (getFactoryPresetFolder());

    juce::PopupMenu menu;
    // Counted before the submenus are moved into the menu, since a moved-from menu no longer tells
    // its count.
    const bool hasFactory = factory.getNumItems() > 0, hasUser = user.getNumItems() > 0;
    menu.addSubMenu ("factory", std::move (factory), hasFactory, menuIcon ("logo"));
    menu.addSubMenu ("user", std::move (user), hasUser, menuIcon ("user"));
    return menu;
}

juce::StringArray PresetListBase::scanPresetFiles()
{
    juce::StringArray paths;
    // The menu is thrown away; building it gives the paths in the same order as the menu shown.
    // Each call walks both folder trees and reads the root of the ".xml" files it finds, so it is
    // not cheap.
    buildPresetMenu (paths);
    return paths;
}

void PresetListBase::showPresetMenu (MorvHistory* history)
{
    juce::StringArray paths;
    auto menu = buildPresetMenu (paths);

    // The choice may arrive after the list or the history has been deleted, so the callback holds
    // both weakly. It takes its own copy of the paths, and a number chosen therefore means the
    // item that was shown even if the folders have changed since.
    juce::WeakReference<PresetListBase> self (this);
    juce::WeakReference<MorvHistory> weakHistory (history);

    DialogService::getCurrent().showMenu (std::move (menu), juce::PopupMenu::Options(),
        [self, weakHistory, paths] (int choice)
        {
            if (self == nullptr || choice < 1 || choice > paths.size())
                return;

            const juce::File file (paths[choice - 1]);
            auto* h = weakHistory.get();

            // A transaction of its own lets one undo take back this choice and not the edits
            // before it.
            if (h != nullptr)
                h->beginNewTransaction ("change preset");

            self->applyPresetFile (file, h, 1);
        });
}

int PresetListBase::findLastFileIndex (const juce::StringArray& paths)
{
    const auto path = getLastFile();
    // The answer is -1 when no last file is set or the folders do not hold it; hasPrevious and
    // hasNext are then both false.
    return path.isEmpty() ? -1 : paths.indexOf (path, false);
}

bool PresetListBase::hasPrevious()
{
    return findLastFileIndex (scanPresetFiles()) > 0;
}

bool PresetListBase::hasNext()
{
    const auto paths = scanPresetFiles();
    const auto index = findLastFileIndex (paths);
    return index >= 0 && index < paths.size() - 1;
}

bool PresetListBase::loadNeighbour (int offset, juce::UndoManager* history)
{
    const auto paths = scanPresetFiles();
    const auto index = findLastFileIndex (paths);

    // The test for a negative index is needed on its own: from -1 a step of 1 would land on 0 and
    // load the first preset.
    if (index < 0 || ! juce::isPositiveAndBelow (index + offset, paths.size()))
        return false;

    return applyPresetFile (juce::File (paths[index + offset]), history, 1);
}

bool PresetListBase::loadPrevious (juce::UndoManager* history)   { return loadNeighbour (-1, history); }
bool PresetListBase::loadNext (juce::UndoManager* history)       { return loadNeighbour (1, history); }

//==============================================================================
bool PresetListBase::applyPreset (std::unique_ptr<Preset> preset, juce::UndoManager* history, int xmlMode)
{
    if (preset == nullptr)
        return false;

    // Read now, as the preset is moved away below. It is empty for a preset without a file, and
    // the last file is then emptied too.
    const auto presetFile = preset->getFile().getFullPathName();

    // The listeners read their own copy: the one the list or the undo step holds may be
    // replaced while they read it.
    Preset forListeners (*preset);

    // An UndoManager refuses new actions while it undoes or redoes, so in that case the preset is
    // stored directly.
    if (history != nullptr && ! history->isPerformingUndoRedo())
    {
        // The history owns the step and performs it at once, which makes the preset current. If
        // that fails, the listeners hear nothing.
        if (! history->perform (new PresetChange (*this, std::move (preset))))
            return false;
    }
    else
    {
        setCurrentPreset (std::move (preset));
    }

    setLastFile (presetFile);
    tellListeners (forListeners, history, xmlMode);
    // The listeners have changed their state since the last reset, so a match cached while they
    // did so is dropped here.
    changed();
    return true;
}

void PresetListBase::tellListeners (const juce::XmlElement& preset, juce::UndoManager* history, int xmlMode)
{
    // Walks a copy from the last listener added to the first, so that listeners added or removed
    // on the way do not shift the loop.
    const auto toTell = listeners;

    for (int i = toTell.size(); --i >= 0;)
    {
        auto* listener = toTell.getUnchecked (i);

        // A listener may remove another one while it applies the preset.
        if (listeners.contains (listener) && listener->acceptsPresets())
            listener->presetSelected (this, preset, history, xmlMode);
    }
}

std::unique_ptr<Preset> PresetListBase::loadPresetFile (const juce::File& file)
{
    // The reason for a refusal is dropped, so a missing file raises no message. loadInitPreset
    // relies on this, as an init preset is optional.
    juce::String problem;
    return readPresetFile (file, problem);
}

std::unique_ptr<Preset> PresetListBase::readPresetFile (const juce::File& file, juce::String& problem)
{
    if (! isRegularFile (file))
    {
        problem = file.isDirectory() ? "is a folder, not a preset file." : "cannot be found.";
        return nullptr;
    }

    // The whole file is parsed: the menu lists a file whose root alone reads, and a file
    // broken further on must be refused here, not applied as an empty element.
    juce::XmlDocument document (file);
    auto root = document.getDocumentElement();

    // The parser takes a file that ends inside the root's opening tag (a write cut short)
    // for a whole, empty element: every complete document ends with a '>'.
    if (root != nullptr && ! file.loadFileAsString().trimEnd().endsWithChar ('>'))
    {
        problem = "is not a readable XML file (it ends too early).";
        return nullptr;
    }

    if (root == nullptr)
    {
        const auto error = document.getLastParseError();
        problem = "is not a readable XML file" + (error.isNotEmpty() ? " (" + error + ")." : juce::String ("."));
        return nullptr;
    }

    if (! belongsToList (*root))
    {
        auto rootType = root->getStringAttribute ("type");

        if (rootType.isEmpty())
            rootType = root->getTagName();

        problem = "holds \"" + rootType + "\", not a preset of the type \"" + type + "\".";
        return nullptr;
    }

    // The preset class reads the file again through its own constructor; the elements parsed above
    // served for the checks.
    auto preset = createPresetFromFile (file);

    // The file may have changed or gone since its root was read.
    if (preset == nullptr || ! belongsToList (*preset))
    {
        problem = "changed or went away while it was read.";
        return nullptr;
    }

    return preset;
}

bool PresetListBase::applyPresetFile (const juce::File& file, juce::UndoManager* history, int xmlMode)
{
    juce::String problem;
    auto preset = readPresetFile (file, problem);

    if (preset == nullptr)
    {
        // Refused before the current preset, the last file or the listeners are touched, which is
        // what the message tells the user.
        reportRefusedFile (file, problem);
        return false;
    }

    return applyPreset (std::move (preset), history, xmlMode);
}

void PresetListBase::reportRefusedFile (const juce::File& file, const juce::String& problem)
{
    DialogService::getCurrent().showMessage ("load preset",
                                             "The preset was not loaded: " + file.getFullPathName()
                                                 + " " + problem + "\nNothing was changed.",
                                             nullptr);
}

void PresetListBase::openPresetFile (const juce::File& file, MorvHistory* history)
{
    if (history != nullptr)
        history->beginNewTransaction ("change preset");

    // The undoable step writes down the source's whole state first, so undo can hand it back to
    // the listeners. In the other branch the file is applied without an undo step.
    if (history != nullptr && undoableOpen)
        history->perform (new UndoablePresetChange (*this, file));
    else
        applyPresetFile (file, nullptr, 1);
}

void PresetListBase::showOpenPresetDialog (MorvHistory* history)
{
    DialogService::FileRequest request;
    request.title = "open preset";
    request.initialLocation = getUserPresetFolder();
    // Files of any name can be picked; readPresetFile decides by their content and type.
    request.wildcard = "*";
    request.mode = DialogService::FileRequest::Mode::openFile;

    juce::WeakReference<PresetListBase> self (this);
    juce::WeakReference<MorvHistory> weakHistory (history);

    DialogService::getCurrent().chooseFiles (request, [self, weakHistory] (juce::Array<juce::File> files)
    {
        // An empty array means that nothing was chosen.
        if (self != nullptr && ! files.isEmpty())
            self->openPresetFile (files.getFirst(), weakHistory.get());
    });
}

void PresetListBase::loadInitPreset()
{
    // Called from the constructors of PresetList and not from this class's own, because during
    // base construction a call of createPresetFromFile would not reach the derived override. It
    // stores the preset without applyPreset, so no listener is told.
    const auto init = getFactoryPresetFolder().getChildFile ("init.xml");

    if (auto preset = loadPresetFile (init))
    {
        setLastFile (init.getFullPathName());
        setCurrentPreset (std::move (preset));
    }
}

//==============================================================================
void PresetListBase::showSavePresetDialog (std::function<void (const Preset*)> onDone)
{
    // Lets onDone be empty. Each way out below goes through finish, with nullptr when nothing was
    // saved, so the caller is not left waiting.
    auto finish = [onDone] (const Preset* saved) { if (onDone != nullptr) onDone (saved); };

    if (getPresetSource() == nullptr)
    {
        finish (nullptr);
        return;
    }

    const auto userFolder = getUserPresetFolder();

    // Made before the chooser opens, as the chooser is to start there; a folder that exists
    // already counts as success.
    if (const auto made = userFolder.createDirectory(); made.failed())
    {
        DialogService::getCurrent().showMessage ("save preset",
                                                 "The preset folder " + userFolder.getFullPathName()
                                                     + " could not be made.\n" + made.getErrorMessage(),
                                                 nullptr);
        finish (nullptr);
        return;
    }

    DialogService::FileRequest request;
    request.title = "save preset";
    request.wildcard = "*.xml";
    request.mode = DialogService::FileRequest::Mode::saveFile;
    request.initialLocation = userFolder;

    // A preset that came from a file still on disk starts the chooser at that file instead, which
    // may lie outside the user folder.
    if (currentPreset != nullptr && currentPreset->getFile().existsAsFile())
        request.initialLocation = currentPreset->getFile();

    juce::WeakReference<PresetListBase> self (this);

    DialogService::getCurrent().chooseFiles (request, [self, finish] (juce::Array<juce::File> files)
    {
        if (self == nullptr || files.isEmpty())
        {
            finish (nullptr);
            return;
        }

        const auto chosen = files.getFirst();
        // The extension is replaced, not appended: "lead" becomes "lead.xml", and so does
        // "lead.v2".
        const auto target = chosen.withFileExtension ("xml");

        // The chooser warned about the name as typed; the file written gets the extension
        // ".xml" and may be another one that exists already.
        if (target == chosen || ! target.exists())
        {
            finish (self->savePresetFile (chosen));
            return;
        }

        DialogService::getCurrent().askOkCancel ("save preset",
                                                 target.getFileName() + " exists already. Replace it?",
                                                 nullptr,
                                                 [self, finish, chosen] (bool replace)
        {
            // The list may have gone while the question was open, so it is tested again.
            // savePresetFile gets the name as chosen and derives the same target from it.
            finish (replace && self != nullptr ? self->savePresetFile (chosen) : nullptr);
        });
    });
}

const Preset* PresetListBase::savePresetFile (const juce::File& chosen)
{
    auto* source = getPresetSource();

    if (source == nullptr)
        return nullptr;

    // The source's present state is saved, not the current preset, so edits made since loading go
    // into the file.
    auto preset = source->createPreset (this, 1);

    if (preset == nullptr)
        return nullptr;

    const auto target = chosen.withFileExtension ("xml");
    // File and name are set before writing, so that the file carries its own name and the preset
    // kept afterwards knows where it lies.
    preset->setFile (target);
    preset->setAttribute ("presetName", target.getFileNameWithoutExtension());

    // Both failures come out as one Result, so a single report below serves them.
    const auto result = [&]
    {
        if (const auto made = target.getParentDirectory().createDirectory(); made.failed())
            return made;

        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";

        // Written to a temporary file that replaces the target only once it is complete.
        if (! preset->writeTo (target, format))
            return juce::Result::fail ("cannot write " + target.getFullPathName());

        return juce::Result::ok();
    }();

    if (result.failed())
    {
        DialogService::getCurrent().showMessage ("save preset",
                                                 "The preset could not be saved.\n" + result.getErrorMessage(),
                                                 nullptr);
        return nullptr;
    }

    // Reached only after the write succeeded; a failed save leaves the current preset and last
    // file as they were. The listeners are not told, since the preset came from the source's own
    // state.
    setCurrentPreset (std::move (preset));
    setLastFile (target.getFullPathName());
    // The list keeps ownership: the pointer holds until the current preset is replaced.
    return currentPreset.get();
}

void PresetListBase::createTaggedItemAsync (std::function<void (std::unique_ptr<SimpleTaggedItem>)> onMade)
{
    // Copied, so that the callback needs nothing from the list, which may be gone when it runs.
    const auto itemType = type;

    showSavePresetDialog ([onMade, itemType] (const Preset* saved)
    {
        std::unique_ptr<SimpleTaggedItem> item;

        if (saved != nullptr)
        {
            auto name = saved->getStringAttribute ("name");

            if (name.isEmpty())
                name = saved->getStringAttribute ("presetName");

            item = std::make_unique<SimpleTaggedItem> (saved->getFile(), itemType, name);
        }

        // Called with an empty pointer when the save was cancelled or failed.
        if (onMade != nullptr)
            onMade (std::move (item));
    });
}

bool PresetListBase::canHandleItem (TaggedItemBase* item)
{
    return item != nullptr && item->getType().equalsIgnoreCase (type);
}

//==============================================================================
void PresetListBase::storeSnapshot()
{
    // Only a source set through setPresetSource counts here; the first listener is not asked in
    // its place, as getPresetSource would do.
    if (presetSource == nullptr)
        return;

    auto snapshot = presetSource->createPreset (this, 1);

    if (snapshot == nullptr)
        return;

    snapshot->setAttribute ("time", getSnapshotTimeText (juce::Time::getCurrentTime()));
    // The snapshot list takes over ownership, and the newest snapshot stands last.
    snapshots.add (snapshot.release());
    changed();
}

void PresetListBase::recallSnapshot (int index, juce::UndoManager* history)
{
    auto* snapshot = snapshots[index];

    if (snapshot == nullptr)
        return;

    // Listeners read a copy, as one of them may remove or replace the snapshots while it applies
    // this one.
    const Preset copy (*snapshot);

    // The listeners' state changes; what the list holds does not.
    matchCache = -1;
    tellListeners (copy, history, 1);
}

void PresetListBase::removeSnapshot (int index)
{
    if (juce::isPositiveAndBelow (index, snapshots.size()))
    {
        snapshots.remove (index);
        changed();
    }
}

void PresetListBase::clearSnapshots()
{
    snapshots.clear();
    changed();
}

juce::String PresetListBase::getSnapshotTimeText (juce::Time time)
{
    // Time of day with seconds on a 12-hour clock and without the date, so snapshots from
    // different days can carry the same text.
    return time.toString (false, true, true, false);
}

//==============================================================================
juce::XmlElement* PresetListBase::findOwnXml (const juce::XmlElement& parent)
{
    // The list's own tag wins over the general "presetlist", which is accepted in any case.
    if (auto* own = parent.getChildByName (getTagName()))
        return own;

    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("presetlist"))
            return child;

    return nullptr;
}

void PresetListBase::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    const juce::XmlElement* match = nullptr;

    // The search starts at the element given, whatever its tag, and goes on through its later
    // siblings named "presetlist". A list of type "cab" that is handed the "amp" list so finds its
    // own further on. The type must agree in case here, unlike in belongsToList.
    for (auto* candidate = &element; candidate != nullptr; candidate = candidate->getNextElement())
    {
        const bool isCandidate = candidate == &element || candidate->getTagName().equalsIgnoreCase ("presetlist");

        if (isCandidate && candidate->getStringAttribute ("type") == type)
        {
            match = candidate;
            break;
        }
    }

    if (match != nullptr)
    {
        // The preset is the first child that is not the snapshot list (a list written without
        // a preset holds only "snapshots").
        const juce::XmlElement* presetElement = nullptr;

        for (auto* child : match->getChildIterator())
            if (! child->hasTagName ("snapshots"))
            {
                presetElement = child;
                break;
            }

        if (presetElement != nullptr)
            applyPreset (createPresetFromXml (*presetElement), history, xmlMode);

        // A path from a host's state is kept as text; it is only ever parsed when it names an
        // existing regular ".xml" file (see matchesLastFile).
        const auto path = match->getStringAttribute ("lastfile");
        // Set after the preset was applied, because applyPreset puts the preset's own file path
        // there. Text that is not an absolute path empties the last file.
        setLastFile (juce::File::isAbsolutePath (path) ? path : juce::String());
    }
    else
    {
        // With no list of this type in sight, the element itself is taken as the preset.
        applyPreset (createPresetFromXml (element), history, xmlMode);
    }

    if (auto* saved = element.getChildByName ("snapshots"))
    {
        // The stored snapshots replace those held; an element without a "snapshots" child leaves
        // them alone.
        snapshots.clear();

        for (auto* child : saved->getChildIterator())
            snapshots.add (createPresetFromXml (*child).release());

        changed();
    }
}

void PresetListBase::writeXml (juce::XmlElement& element, int)
{
    element.setAttribute ("type", type);
    element.setAttribute ("lastfile", getLastFile());

    // With a source its present state is written, so edits not saved to a file survive. The name
    // is added because a fresh preset need not know what was loaded.
    if (presetSource != nullptr)
    {
        if (auto fresh = presetSource->createPreset (this, 1))
        {
            fresh->setAttribute ("presetName", getPresetDisplayName());
            element.addChildElement (fresh->createXmlCopy().release());
        }
    }
    else if (currentPreset != nullptr)
    {
        element.addChildElement (currentPreset->createXmlCopy().release());
    }

    // Written even when there are no snapshots, so that reading the element back empties the list.
    auto* saved = element.createNewChildElement ("snapshots");

    for (auto* snapshot : snapshots)
        saved->addChildElement (snapshot->createXmlCopy().release());
}

//==============================================================================
PresetListBase::PresetChange::PresetChange (PresetListBase& l, std::unique_ptr<Preset> newPreset)
    : list (&l),
      newState (std::move (newPreset)),
      oldLastFile (l.lastFile)
{
    jassert (newState != nullptr);

    // A copy, since setCurrentPreset frees the original as soon as the step is performed.
    if (l.currentPreset != nullptr)
        oldState = std::make_unique<Preset> (*l.currentPreset);

    newLastFile = newState->getFile().getFullPathName();
}

PresetListBase::PresetChange::~PresetChange() = default;

bool PresetListBase::PresetChange::perform()
{
    auto* l = list.get();

    // For an UndoManager, false is a failed step, and it clears its history when an undo or redo
    // fails. UndoablePresetChange answers true in the same case, so the other steps are kept.
    if (l == nullptr)
        return false;

    // A copy goes to the list and the step keeps its own, so it can be redone any number of times.
    // Only the list changes here; applyPreset tells the listeners after the first run.
    l->setCurrentPreset (std::make_unique<Preset> (*newState));
    l->setLastFile (newLastFile);
    l->changed();
    return true;
}

bool PresetListBase::PresetChange::undo()
{
    auto* l = list.get();

    if (l == nullptr)
        return false;

    l->setCurrentPreset (oldState != nullptr ? std::make_unique<Preset> (*oldState) : nullptr);
    l->setLastFile (oldLastFile);
    l->changed();
    return true;
}

//==============================================================================
PresetListBase::UndoablePresetChange::UndoablePresetChange (PresetListBase& l, const juce::File& presetFile)
    : list (&l), file (presetFile)
{
    // Taken before the file is applied: type, last file, the source's state and the snapshots, in
    // the form that readXml takes back in undo.
    listState = l.createXml();
    l.writeXml (*listState, 1);

    if (l.currentPreset != nullptr)
        oldPreset = std::make_unique<Preset> (*l.currentPreset);
}

PresetListBase::UndoablePresetChange::~UndoablePresetChange() = default;

bool PresetListBase::UndoablePresetChange::perform()
{
    auto* l = list.get();

    if (l == nullptr)
        return true;

    juce::String problem;
    auto preset = l->readPresetFile (file, problem);

    if (preset == nullptr)
    {
        l->reportRefusedFile (file, problem);
        // On the first run this is false and the history does not keep the step. On a redo it is
        // true, so a file deleted in the meantime does not cost the user the rest of the history.
        return performedBefore;
    }

    performedBefore = true;
    // No history is passed on, as this action is the undo step itself and must not record another
    // one inside it.
    l->applyPreset (std::move (preset), nullptr, 1);
    return true;
}

bool PresetListBase::UndoablePresetChange::undo()
{
    auto* l = list.get();

    if (l == nullptr)
        return true;

    // Applies the state of the list's source as it was (or its preset) to the listeners, and
    // brings back the last file and the snapshots ...
    l->readXml (*listState, 1, nullptr);

    // ... and the preset that was current, which the state written for the source does not
    // name.
    l->setCurrentPreset (oldPreset != nullptr ? std::make_unique<Preset> (*oldPreset) : nullptr);
    return true;
}
