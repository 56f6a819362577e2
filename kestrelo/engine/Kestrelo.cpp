#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SQLBatchStatement.h"

Kestrelo::Kestrelo()
    : database (std::make_unique<SQLLiteDB>())
{
    database->addClient (this);

    random.disableUndo();
    random.addListener (this);

    tagGrit.getTagSelection().addChangeListener (this);
    tagGrit.getQuality().addChangeListener (this);
    tagGrit.getUnrated().addChangeListener (this);
    searchText.addChangeListener (this);
}

Kestrelo::~Kestrelo()
{
    tagGrit.getTagSelection().removeChangeListener (this);
    tagGrit.getQuality().removeChangeListener (this);
    tagGrit.getUnrated().removeChangeListener (this);
    searchText.removeChangeListener (this);
    random.removeListener (this);

    for (auto* filter : typeFilters)
        filter->removeListener (this);

    results.stopSearch();
    masterReference.clear();
    database.reset();
}

//==============================================================================
bool Kestrelo::openDatabase (const juce::File& file)
{
    if (! database->canReceiveFile (file))
        return false;

    return database->setFile (file);
}

bool Kestrelo::prepareDatabaseFile (const juce::File& file)
{
    const auto seed = LibrarySchema::TagSeed::fromDefaultFile (tagGrit.getNumColumns(), tagGrit.getNumRows());
    return LibrarySchema::check (file, seed).usable;
}

void Kestrelo::databaseChanged (SQLLiteDB*)
{
    loadTags();
    searchConditionsChanged();
}

void Kestrelo::registerFileTypes()
{
    for (auto& descriptor : TaggedItemTypeDescriptor::createFileTypes())
    {
        auto* filter = typeFilters.add (new ItemTypeFilter (std::move (descriptor)));
        filter->addListener (this);
        filter->setHandler (dynamic_cast<TaggedItemHandler*> (previewHandler.get()));
        typeFilterMap.set (filter->getTypeText(), filter);
    }
}

ItemTypeFilter* Kestrelo::findTypeFilter (const juce::String& typeText) const
{
    return typeFilterMap.contains (typeText) ? typeFilterMap[typeText] : nullptr;
}

void Kestrelo::setPreviewHandler (TaggedItemHandler* handler)
{
    previewHandler = handler;

    for (auto* filter : typeFilters)
        filter->setHandler (handler);
}

void Kestrelo::stopPreview()
{
    // The preview player stops its files here once it exists; nothing plays before that.
}

void Kestrelo::queueMissingFile (int id, const juce::File& file)
{
    if (missingIds.contains (id))
        return;

    missingIds.add (id);
    missingFiles.add (file);
}

//==============================================================================
void Kestrelo::loadTags()
{
    juce::OwnedArray<Tag> newTags;

    if (database->query ("SELECT col,name,id,sort FROM tags WHERE deleted = 0 ORDER BY sort")
         || database->getNumResults() > 0)
    {
        for (int row = database->getNumRows (0); --row >= 0;)
            newTags.add (new Tag (this,
                                  database->getText (0, row, 2).getIntValue(),
                                  database->getText (0, row, 0).getIntValue(),
                                  database->getText (0, row, 1),
                                  database->getText (0, row, 3).getIntValue()));
    }

    tagCollection.replaceTags (newTags);
    tagGrit.updateCounts (true);
}

void Kestrelo::runTagBatch (const juce::String& sqlText, const juce::Array<int>& fileIds)
{
    SQLBatchStatement batch (sqlText, database.get());

    for (int i = fileIds.size(); --i >= 0;)
        batch.addRow ({ fileIds.getUnchecked (i) });

    batch.commit();
}

void Kestrelo::assignTag (const juce::Array<int>& fileIds, int tagId)
{
    runTagBatch ("INSERT OR IGNORE INTO tags_files (file,tag) VALUES (?," + juce::String (tagId) + ")", fileIds);
    tagGrit.updateCounts (true);
}

void Kestrelo::unassignTag (const juce::Array<int>& fileIds, int tagId)
{
    runTagBatch ("DELETE FROM tags_files WHERE tag=" + juce::String (tagId) + " AND file=?", fileIds);
    tagGrit.updateCounts (true);
}

//==============================================================================
juce::StringArray Kestrelo::getEnabledTypeTexts()
{
    juce::StringArray texts;

    for (auto* filter : typeFilters)
        if (filter->isOn())
            texts.add (quoteSqlText (filter->getTypeText()));

    return texts;
}

SearchClause Kestrelo::buildSearchClause (bool useFilters)
{
    SearchClause clause;
    clause.conditions = " AND deleted = 0 ";

    const auto types = getEnabledTypeTexts();

    if (! types.isEmpty())
        clause.conditions << " AND type IN(" << types.joinIntoString (",") << ")";

    const auto text = searchText.getName();

    if (useFilters && text.isNotEmpty())
    {
        clause.conditions << " AND name LIKE '%' || ? || '%'";
        clause.values.add (text);
    }

    const double q = tagGrit.getQuality().getValue();

    if (useFilters && q > 0.0)
    {
        // A file that was never rated (-1) counts as unrated, like 0 and NULL.
        clause.conditions << " AND (  quality >=" << formatQualityForSql (q);

        if (tagGrit.getUnrated().getValue() != 0.0)
            clause.conditions << " OR quality <= 0 OR quality IS NULL";

        clause.conditions << " )";
    }

    if (useFilters && random.getValue() != 0.0)
        clause.order = SearchOrder::random;
    else if (q != 0.0)
        clause.order = SearchOrder::bestFirst;
    else
        clause.order = SearchOrder::newestFirst;

    return clause;
}

void Kestrelo::searchConditionsChanged()
{
    results.startSearch();
    tagGrit.updateCounts (false);
}

void Kestrelo::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &tagGrit.getTagSelection() || source == &tagGrit.getQuality()
         || source == &tagGrit.getUnrated() || source == &searchText)
        searchConditionsChanged();
}

void Kestrelo::parameterChanged (Parameter*, juce::UndoManager*)
{
    searchConditionsChanged();
}
