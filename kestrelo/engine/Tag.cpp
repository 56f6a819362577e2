#include "Tag.h"
#include "Kestrelo.h"
#include "SQLBatchStatement.h"

Tag::Tag (Kestrelo* m, int tagId, int tagCol, const juce::String& tagName, int tagSort)
    : id (tagId), col (tagCol), sort (tagSort),
      tagGrit (m != nullptr ? &m->getTagGrit() : nullptr), model (m)
{
    setName (tagName);
}

Tag::Tag (const Tag& other)
    : juce::TreeViewItem(), CopyableObject<Tag>(), juce::Timer(),
      SimpleNamableObject(), sort (other.sort), tagGrit (other.tagGrit), model (other.model)
{
    copyFrom (other);
    startTimer (1);
}

Tag::~Tag()
{
    stopTimer();
}

void Tag::copyFrom (const Tag& other)
{
    model = other.model;
    id = other.id;
    col = other.col;
    setName (const_cast<Tag&> (other).getName());
}

bool Tag::save()
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return false;

    SQLBatchStatement batch ("UPDATE tags SET name=?,col=?,sort=? WHERE id=?", m->getDatabase());
    const bool written = batch.addRow ({ getName(), col, sort, id });
    return batch.commit() && written;
}

int Tag::getCheckState()
{
    auto* m = model.get();

    if (m == nullptr)
        return 0;

    // Every cell of the grid asks after each change of the selection: the selected items are
    // read from the set the results keep (no copy per cell), and a mixed selection answers as
    // soon as it is seen to be mixed.
    auto& results = m->getResults();
    const juce::ScopedLock sl (results.getLock());
    const auto& selected = results.getSelectedItemSet().getItemArray();

    if (selected.isEmpty())
        return 0;

    int carrying = 0, without = 0;

    for (auto* item : selected)
    {
        if (item->getTags().contains (id))
            ++carrying;
        else
            ++without;

        if (carrying != 0 && without != 0)
            return 1;
    }

    return carrying != 0 ? 2 : 0;
}

juce::String Tag::getCheckStateIconName()
{
    switch (getCheckState())
    {
        case 2:  return "checked";
        case 1:  return "semiChecked";
        default: return "empty";
    }
}

void Tag::toggleAssignment()
{
    auto* m = model.get();

    if (m == nullptr)
        return;

    auto& results = m->getResults();
    const int state = getCheckState();
    const auto ids = results.getSelectedIds();
    const auto& selected = results.getSelectedItemSet().getItemArray();

    if (state == 2)
    {
        // The items show what is stored: a write that failed changes none of them.
        if (m->unassignTag (ids, id))
        {
            const juce::ScopedLock sl (results.getLock());

            for (int i = selected.size(); --i >= 0;)
                selected.getUnchecked (i)->getTags().removeAllInstancesOf (id);
        }
    }
    else
    {
        if (m->assignTag (ids, id))
        {
            const juce::ScopedLock sl (results.getLock());

            for (auto* item : selected)
                item->getTags().add (id);
        }
    }

    sendChangeMessage();
}

int Tag::getSelectionCount() const
{
    return tagGrit != nullptr ? tagGrit->getSelectionCounts().getCount (id) : 0;
}

int Tag::getLibraryCount() const
{
    return tagGrit != nullptr ? tagGrit->getAllCounts().getCount (id) : 0;
}

void Tag::itemSelectionChanged (bool isNowSelected)
{
    if (tagGrit != nullptr)
    {
        auto& selection = tagGrit->getTagSelection();

        if (isNowSelected)
            selection.addToSelection (id);
        else
            selection.deselect (id);
    }

    sendChangeMessage();
}

//==============================================================================
Tag::UndoableChange::UndoableChange (Tag& t, const Tag& values)
    : tag (&t), oldValues (std::make_unique<Tag> (t)), newValues (std::make_unique<Tag> (values))
{
}

Tag::UndoableChange::~UndoableChange() = default;

bool Tag::UndoableChange::apply (Tag& values)
{
    if (auto* t = tag.get())
    {
        const auto oldModel = t->model;
        const int oldId = t->id, oldCol = t->col;
        const auto oldName = t->getName();

        t->copyFrom (values);

        if (t->save())
            return true;

        t->model = oldModel;
        t->id = oldId;
        t->col = oldCol;
        t->setName (oldName);

        if (auto* m = t->getModel())
            m->reportWriteFailure ("the tag " + values.getName());

        return false;
    }

    const bool stored = values.save();

    if (auto* m = values.getModel())
    {
        if (! stored)
            m->reportWriteFailure ("the tag " + values.getName());

        m->loadTags();
    }

    return stored;
}

