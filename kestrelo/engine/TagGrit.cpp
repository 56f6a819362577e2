#include "TagGrit.h"
#include "Kestrelo.h"
#include "TagCounter.h"
#include "Translate.h"

TagGrit::TagGrit (Kestrelo& m)
    : model (&m)
{
    unrated.addOption (new ParameterOption ("on", 1.0));
    unrated.addOption (new ParameterOption ("off", 0.0));

    const auto* texts = Translate::getInstance();
    quality.setDescription (texts->translateText (Kestrelo::textSection, "qualityFilter"));
    unrated.setDescription (texts->translateText (Kestrelo::textSection, "zero"));
    cols.setDescription (texts->translateText (Kestrelo::textSection, "cols"));
    rows.setDescription (texts->translateText (Kestrelo::textSection, "rows"));

    // The model's rating has the help key "Quality"; the filter has its own.
    quality.setHelpKey ("QualityFilter");

    cols.addChangeListener (this);
    rows.addChangeListener (this);
    m.getTagCollection().addListener (this);
}

TagGrit::~TagGrit()
{
    cols.removeChangeListener (this);
    rows.removeChangeListener (this);
    model->getTagCollection().removeListener (this);
    masterReference.clear();
    updater.cancelPendingUpdate();
    receiver.cancelPendingUpdate();
}

juce::Array<int> TagGrit::getSelectedTagIds() const
{
    return tagSelection.getItemArray();
}

void TagGrit::updateCounts (bool all)
{
    if (all)
    {
        countAllPending = true;
        countAllAskedSincePost = true;
    }

    updater.triggerAsyncUpdate();
}

void TagGrit::CountUpdater::handleAsyncUpdate()
{
    if (auto* grid = tagGrit.get())
        grid->postCountRequest();
}

void TagGrit::CountReceiver::handleAsyncUpdate()
{
    if (auto* grid = tagGrit.get())
        grid->takeCounts();
}

void TagGrit::postCountRequest()
{
    auto* database = model->getDatabase();

    TagCountThread::Request request;
    request.generation = ++countGeneration;
    request.path = database != nullptr ? database->getFilePath() : juce::String();
    request.all = countAllPending;
    countAllAskedSincePost = false;
    request.searchClause = model->buildSearchClause (true);
    request.tagIds = rarestFirst (getSelectedTagIds());

    // After files were added the result list shows them, not a search: its counts are theirs.
    auto& results = model->getResults();
    request.countListed = ! results.isShowingSearch();

    if (request.countListed)
        request.listedIds = results.getItemIds();

    if (request.all)
        request.libraryClause = model->buildSearchClause (false);

    countThread.post (std::move (request));
}

void TagGrit::takeCounts()
{
    auto result = countThread.takeResult();

    // Counts of a request that a later one has replaced are dropped.
    if (result == nullptr || result->generation != countGeneration)
        return;

    ++numRecounts;

    // The library counts are wanted until a request made after the last wish has brought
    // them.
    if (result->all && ! countAllAskedSincePost)
        countAllPending = false;

    // Counts of the search above the library's counts mean that the library grew since it
    // was counted (another program added files): those are shown only together with fresh
    // library counts.
    if (result->searchCounted && ! result->allCounted && exceedsLibraryCounts (result->searchCounts))
    {
        updateCounts (true);
        return;
    }

    if (result->allCounted)
        allCounts.swapWith (result->allCounts);

    if (result->searchCounted)
        selectionCounts.swapWith (result->searchCounts);

    selectionCounts.sendChangeMessage();
}

bool TagGrit::exceedsLibraryCounts (const juce::HashMap<int, int>& searchCounts) const
{
    for (juce::HashMap<int, int>::Iterator it (searchCounts); it.next();)
        if (it.getValue() > allCounts.getCount (it.getKey()))
            return true;

    return false;
}

bool TagGrit::waitForCounts (int timeoutMs)
{
    updater.handleUpdateNowIfNeeded();

    if (! countThread.waitUntilIdle (timeoutMs))
        return false;

    receiver.cancelPendingUpdate();
    takeCounts();
    return true;
}

bool TagGrit::countTags (TagCounts& counts, const juce::Array<int>& tagIds, const SearchClause& clause)
{
    auto* database = model->getDatabase();

    if (database == nullptr)
        return false;

    const juce::ScopedLock sl (database->getLock());
    auto* db = TagCounter::openConnection (database->getFilePath());

    if (db == nullptr)
        return false;

    const bool counted = TagCounter::count (db, rarestFirst (tagIds), clause, counts);
    sqlite3_close (db);
    return counted;
}

juce::Array<int> TagGrit::rarestFirst (juce::Array<int> tagIds) const
{
    // The library counts tell how many files carry each tag; the count visits the files of
    // the first tag and checks the others per file. A few tags are selected at a time: an
    // insertion sort (stable: ties keep their order) asks each count once.
    juce::Array<int> counts;
    counts.ensureStorageAllocated (tagIds.size());

    for (int i = 0; i < tagIds.size(); ++i)
    {
        counts.add (allCounts.getCount (tagIds.getUnchecked (i)));

        for (int j = i; j > 0 && counts.getUnchecked (j - 1) > counts.getUnchecked (j); --j)
        {
            counts.swap (j, j - 1);
            tagIds.swap (j, j - 1);
        }
    }

    return tagIds;
}

void TagGrit::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &cols || source == &rows)
        rebuildLists();
}

void TagGrit::tagsAboutToBeReplaced (TagCollection&)
{
    for (auto* list : lists)
        list->clearTags();
}

void TagGrit::rebuildLists()
{
    lists.clear (true);

    for (int i = 0; i < getNumColumns(); ++i)
    {
        auto* list = lists.add (new TagList (*this));
        list->fillColumn (i);
    }

    sendChangeMessage();
}
